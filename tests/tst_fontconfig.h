#pragma once

// A font configuration of the test's own, so a test sees the system as one
// without some fonts: a program started with FONTCONFIG_FILE pointing at it
// finds only the fonts in the given folders (none for an empty list).

#include "tst_files.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

class CKxTestFontconfig
{
public:
    explicit CKxTestFontconfig(const QStringList& fontDirs)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("fonts"));
        QByteArray conf = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          "<fontconfig>\n";
        QStringList dirs = fontDirs;
        dirs << m_dir.filePath(QStringLiteral("fonts")); // an empty one at least
        for (const QString& strDir : dirs)
            conf += "  <dir>" + strDir.toUtf8() + "</dir>\n";
        conf += "  <cachedir>" + m_dir.filePath(QStringLiteral("cache")).toUtf8() +
                "</cachedir>\n</fontconfig>\n";
        m_strFile = KxTestWrite(m_dir.filePath(QStringLiteral("fonts.conf")), conf);
    }

    const QString& File() const { return m_strFile; }

    // The environment of a program to start under this configuration.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), m_strFile);
        return env;
    }

private:
    QTemporaryDir m_dir;
    QString m_strFile;
};

// Where the system's Unifont lies (the package installs it there), for a
// configuration with Unifont and without the CJK fonts.
inline const char kKxUnifontDir[] = "/usr/share/fonts/opentype/unifont";
