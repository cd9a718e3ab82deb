#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class CGsmCard;
class CKxProject;

// The project as JSON, for scripts: {"ver": n, "gsmcard": [card, ...]}, each
// card an object of its stored fields under their project-file element names
// with "zone" and "gsmpage" arrays in list order. Read back, it gives the
// same cards, so the project file written from it is the same file.
class CProjectJson
{
public:
    static QJsonObject ToJson(const QList<CGsmCard*>& cards, int nVer);

    // Replaces the cards and version of project with those of the JSON
    // object, as LoadProject does with a file; a field left out keeps the
    // default of a new card or message (a card without "zone" keeps its
    // default zone, a message without "sum" gets the caption the message
    // editor makes). Every value is checked as the panels and set would have
    // it (at least one card, a message's zone one its card has, so at least
    // one zone on a card with messages): on
    // the first one refused the result is false, *pWhy names the card,
    // message or zone and the field, and the card list is left half built
    // (the caller saves nothing then). A text loses its control characters,
    // and *pWarnings (when given) gets a line naming each field that did.
    static bool Load(CKxProject& project, const QJsonObject& json, QString* pWhy,
                     QStringList* pWarnings = nullptr);
};
