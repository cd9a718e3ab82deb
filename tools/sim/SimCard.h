#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The simulated control card: it carries out command texts of either
// command set and keeps what the sign would show. The checks are our reading
// of the card's reply codes; RulesText() lists them.
class CSimCard
{
public:
    struct Limits
    {
        int nMaxWidth = 1600;
        int nMaxHeight = 128;
        int nMaxPoints = 131072;
    };

    CSimCard();
    CSimCard(int nCardType, const QString& strVersion, const Limits& limits);

    // Carries out one command text and returns the card's answer, or an
    // empty text when the card stays silent (no command header). With
    // bExecute false the command is only checked, the state stays as it is.
    QByteArray Execute(const QString& strText, bool bExecute = true);

    // The command set ("CN" or "EN") of the last command with a header.
    const QString& LastCommandSet() const { return m_strLastSet; }

    QJsonObject ToJson() const;

    static QString RulesText();

    // What the sign shows, for drawing it.
    int CardType() const { return m_nCardType; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int ColorType() const { return m_nColorType; } // as sent: 1..3
    bool IsPowerOn() const { return m_bPowerOn; }
    const QString& Clock() const { return m_strClock; }

    struct Zone
    {
        int nX, nY, nCx, nCy;
    };
    const QList<Zone>& Zones() const { return m_lstZones; }
    struct Message
    {
        QString strAttributes; // the eight attribute characters
        QString strBody;
    };
    const QMap<int, Message>& Messages() const { return m_mapMessages; }

private:
    void Reset();
    // Finds the command set and keyword a text starts with and hands the
    // rest, its parameters, to that command.
    QByteArray Run(const QString& strText, bool bExecute);
    // One function a command: it checks the parameters, carries the
    // command out when bExecute is set and returns the card's answer.
    QByteArray Version(QStringView params) const;
    QByteArray SetScreen(QStringView params, bool bExecute);
    QByteArray SetZones(QStringView params, bool bExecute);
    QByteArray ClockFaceLayout(QStringView params, bool bExecute);
    QByteArray TimeLayout(QStringView params, bool bExecute);
    QByteArray ResetZones(QStringView params, bool bExecute);
    QByteArray ResetAll(QStringView params, bool bExecute);
    QByteArray Bind(QStringView params, bool bExecute);
    QByteArray DeleteMessage(QStringView params, bool bExecute);
    QByteArray ClearMessages(QStringView params, bool bExecute);
    QByteArray SetClock(QStringView params, bool bExecute);
    QByteArray SetBrightness(QStringView params, bool bExecute);
    QByteArray SwitchPower(QStringView params, bool bOn, bool bExecute);
    QByteArray SetPower(QStringView params, bool bExecute);
    QByteArray SetTimedBrightness(QStringView params, bool bExecute);
    QByteArray SetTimedPower(QStringView params, bool bExecute);
    QByteArray SetEcho(QStringView params, bool bExecute);
    QByteArray StoreMessage(QStringView params, qsizetype nTextSize, bool bExecute);

    int m_nCardType = 0;
    QString m_strVersion;
    Limits m_limits;
    QString m_strLastSet;
    int m_nAccepted = 0;

    // The sign.
    int m_nWidth = 64;
    int m_nHeight = 32;
    int m_nColorType = 1; // as sent: 1 single colour, 2 two colours, 3 full colour
    int m_nDataPolarity = 0;
    int m_nOePolarity = 1;
    int m_nScanCode = 0;
    int m_nRowOrder = 0;
    QList<Zone> m_lstZones;
    QMap<int, Message> m_mapMessages;
    QStringList m_lstBound;
    QString m_strClock; // "yyyy-MM-dd HH:mm:ss" as last set, empty until then
    int m_nDayOfWeek = 0;
    int m_nBrightness = 15;
    bool m_bPowerOn = true;
    QList<QList<int>> m_lstTimedBrightness; // start hour, end hour, level
    QStringList m_lstTimedPower;            // "h:mm-h:mm"
    int m_nBuzzer = 0;
    int m_nEcho = 2;
};
