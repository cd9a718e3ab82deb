#pragma once

#include <QWidget>

class CGsmCard;
class CKxProject;
struct KxModemSettings;

// What the settings panels have in common as child windows of the main
// window: Enter never closes or hides them (nor reaches the main window's
// default button), a set button sends the command its field shows to the
// current card, and each shows the current card of the project it is given.
class CKxPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxCommand = 255; // characters of a field that are sent

    explicit CKxPanel(CKxProject& project, QWidget* pParent = nullptr);

    // The modem an SMS card is sent to through; the run's settings, which
    // outlive the panel. Without them an SMS card's send says that no modem
    // is chosen.
    void SetModemSettings(const KxModemSettings* pModem) { m_pModem = pModem; }

    // A tooltip that wraps at the 160 pixels the panels' tips keep.
    static QString NarrowTip(const QString& strText);

protected:
    CKxProject& Project() const { return m_project; }
    // The card the panel shows and edits: the project's current card.
    CGsmCard* CurCard() const;

    // Sends the shown command (its first 255 characters) to the current card
    // under the progress dialog; the card reports the outcome. Nothing
    // happens without a current card or with an empty field. Returns what
    // the card's send returns.
    int SendShownCommand(const QString& strShown, char* pReply = nullptr, int nReplySize = 0);

    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    CKxProject& m_project;
    const KxModemSettings* m_pModem = nullptr;
};
