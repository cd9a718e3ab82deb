// The settings file as the program reads it at start-up and writes it at
// exit: the bytes are the INI file. What was read is written back and reads
// again as the same values.

#include "FuzzScratch.h"

#include "Settings.h"

namespace
{
struct CValues
{
    int nLang, nPkg, nTime;
    bool bPortsSet;
    QString strPorts;
    QStringList lstRecent;
    QByteArray geometry;

    static CValues Of(const CKxSettings& s)
    {
        return {s.m_nLang,         s.m_nPkg,     s.m_nTime,
                s.m_bPortsSet,     s.m_strPorts, s.m_lstRecentProjects,
                s.m_windowGeometry};
    }
    bool operator==(const CValues& o) const
    {
        return nLang == o.nLang && nPkg == o.nPkg && nTime == o.nTime && bPortsSet == o.bPortsSet &&
               strPorts == o.strPorts && lstRecent == o.lstRecent && geometry == o.geometry;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const CFuzzScratch scratch;
    // A new name each time: settings objects remember the files they read.
    static int s_nRun = 0;
    const QString strIn = scratch.Path(QStringLiteral("in%1.ini").arg(s_nRun));
    const QString strOut = scratch.Path(QStringLiteral("out%1.ini").arg(s_nRun));
    ++s_nRun;

    FuzzWrite(strIn, QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    CKxSettings settings;
    settings.Load(strIn);
    FUZZ_REQUIRE(settings.m_lstRecentProjects.size() <= CKxSettings::kMaxRecentProjects,
                 "the recent list is bounded");
    const CValues read = CValues::Of(settings);

    FUZZ_REQUIRE(settings.Save(strOut), "settings that were read must save");
    CKxSettings again;
    again.Load(strOut);
    FUZZ_REQUIRE(CValues::Of(again) == read, "saved settings must read back the same");

    QFile::remove(strIn);
    QFile::remove(strOut);
    return 0;
}
