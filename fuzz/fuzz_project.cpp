// The project reader as the program uses it at start-up and on "Open": the
// bytes are a project file. Whatever it holds, loading gives cards that save,
// and a saved project reads back to exactly the same file.

#include "FuzzScratch.h"

#include "KxProject.h"
#include "ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const CFuzzScratch scratch;
    const QString strIn = scratch.Path(QStringLiteral("in.gsmprj"));
    const QString strFirst = scratch.Path(QStringLiteral("first.gsmprj"));
    const QString strSecond = scratch.Path(QStringLiteral("second.gsmprj"));

    FuzzWrite(strIn, QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    CKxProject project;
    LoadProject(project, strIn, false);

    QString strError;
    FUZZ_REQUIRE(SaveProject(project, strFirst, &strError), "a loaded project must save");
    const QByteArray first = FuzzRead(strFirst);

    const KxProjectLoad again = LoadProject(project, strFirst, false);
    FUZZ_REQUIRE(again.eStatus == KxProjectLoad::Loaded, "a saved project must load");
    FUZZ_REQUIRE(SaveProject(project, strSecond, &strError), "a reloaded project must save");
    const QByteArray second = FuzzRead(strSecond);
    if (second != first)
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", first.constData(),
                     second.constData());
    FUZZ_REQUIRE(second == first, "the second save must equal the first");
    return 0;
}
