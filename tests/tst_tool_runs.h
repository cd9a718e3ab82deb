#pragma once

// Calls of the command-line tool against kxgsm-sim, started ahead and side
// by side. A call against a card or a modem spends most of its time asleep
// (the link's fixed waits, the modem driver's start-up), so a test whose
// cases each make such a call starts them all first, and each case then
// waits for its own and checks it as it would have checked a call made
// there and then.

#include "tst_cli_tool.h"
#include "tst_sim_process.h"

#include <QTest>

#include <functional>
#include <map>
#include <memory>

// A simulator and a call of the tool against it.
struct CToolRun
{
    CSimProcess sim;
    QTemporaryDir dir;     // the call's own files
    QProcess tool;         // after sim: stopped before the simulator
    bool bStarted = false; // the simulator came up
};

class CToolRuns
{
public:
    // Starts kxgsm-sim with simOptions ("{L}" in them stands for the path
    // of its link) and the call for strTag ("case" or "case/row"): the tool
    // with the arguments fnArgs gives once the simulator is up, or the
    // program fnArgs puts in *pstrProgram.
    void Launch(const QString& strTag, QStringList simOptions,
                const std::function<QStringList(CToolRun*, QString* pstrProgram)>& fnArgs)
    {
        auto pRun = std::make_unique<CToolRun>();
        simOptions.replaceInStrings(QStringLiteral("{L}"), pRun->sim.LinkPath());
        pRun->bStarted = pRun->sim.Start(simOptions);
        QString strProgram = QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet;
        const QStringList args = fnArgs(pRun.get(), &strProgram);
        StartProgram(&pRun->tool, strProgram, args, QString(), QByteArray());
        m_runs[strTag] = std::move(pRun);
    }

    // The call launched for the current case (and row) once it is over,
    // with its outcome in *pResult; null when none was launched.
    CToolRun* Take(Run* pResult)
    {
        QString strTag = QString::fromLatin1(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            strTag += u'/' + QString::fromLatin1(QTest::currentDataTag());
        const auto it = m_runs.find(strTag);
        if (it == m_runs.end())
            return nullptr;
        *pResult = FinishProgram(&it->second->tool);
        return it->second.get();
    }

    void Clear() { m_runs.clear(); }

private:
    std::map<QString, std::unique_ptr<CToolRun>> m_runs;
};
