#pragma once

#include "SignContent.h"
#include "SimCard.h"

// The simulated card's sign in the renderer's terms: its screen, its zones
// and its stored messages in ID order. A text that the program had to split
// comes in as pieces under consecutive IDs; a piece that filled its whole
// command, followed by the next ID with the same attributes, is read on as
// one text, as the card shows it.
void SimSign(const CSimCard& card, CSignScreen* pScreen, QList<CSignMessage>* pMessages);

// One message's eight attribute characters decoded; false when one is
// outside its table (the card refuses such a message anyway).
bool SimDecodeAttributes(const QString& strAttributes, CSignMessage* pMessage);
