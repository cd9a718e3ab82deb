#pragma once

// Running the command-line tool of this test's command set, for the tests
// that drive it end to end.
#include "tst_command_set.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Run
{
    int nExit = -1;
    QByteArray out;
    QByteArray err;
};

// The environment the tool runs in: the caller's, in the C locale, so that
// the tool speaks its built-in Chinese whatever the machine's language and
// the texts compared stay the same.
inline QProcessEnvironment ToolEnvironment(const QString& strLocale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LANG"));
    env.insert(QStringLiteral("LC_ALL"), strLocale);
    return env;
}

// A program with these arguments, in strDir when given, with stdin as
// input, in env, started and left running: FinishProgram waits for it. A
// test that runs several slow calls starts them all first.
inline void StartProgram(QProcess* pProcess, const QString& strProgram, const QStringList& args,
                         const QString& strDir, const QByteArray& input,
                         const QProcessEnvironment& env = ToolEnvironment())
{
    pProcess->setProcessEnvironment(env);
    if (!strDir.isEmpty())
        pProcess->setWorkingDirectory(strDir);
    pProcess->start(strProgram, args);
    pProcess->write(input);
    pProcess->closeWriteChannel();
}

inline Run FinishProgram(QProcess* pProcess)
{
    Run r;
    if (!pProcess->waitForFinished(60000))
        return r;
    r.nExit = pProcess->exitStatus() == QProcess::NormalExit ? pProcess->exitCode() : -1;
    r.out = pProcess->readAllStandardOutput();
    r.err = pProcess->readAllStandardError();
    return r;
}

// The same, waited for.
inline Run RunProgram(const QString& strProgram, const QStringList& args, const QString& strDir,
                      const QByteArray& input, const QProcessEnvironment& env = ToolEnvironment())
{
    QProcess p;
    StartProgram(&p, strProgram, args, strDir, input, env);
    return FinishProgram(&p);
}

// The tool with these arguments, in strDir when given, with stdin as input.
inline Run Tool(const QStringList& args, const QString& strDir = QString(),
                const QByteArray& input = QByteArray())
{
    return RunProgram(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, args, strDir, input);
}

inline QString Data(const char* name)
{
    return QStringLiteral(KX_TEST_DATA_DIR "/") + QString::fromLatin1(name);
}

// A command head and keyword of this build's command set.
inline QString Head(const char* cn, const char* en)
{
    return kEnglishSet ? QStringLiteral("*#1") + QString::fromUtf8(en)
                       : QStringLiteral("朔禾") + QString::fromUtf8(cn);
}
