// Saving and loading a large project, against a bare parse and write of the
// same file by the XML library, so the cost of the element-by-element layer
// and of building the model shows as a ratio independent of the machine.
// Also how long one autosave holds the user-interface thread: the document
// is made there, the disk is written by the autosave's own thread.
//
// Usage: bench_project [cards] [messages per card] [rounds, 5 unless given]
#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLocations.h"
#include "KxProject.h"
#include "ProjectAutosave.h"
#include "ProjectFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{
void BuildProject(CKxProject& project, int nCards, int nPages)
{
    project.RemoveAllCards();
    for (int c = 0; c < nCards; ++c)
    {
        auto* pCard = new CGsmCard(project.NewCardName());
        project.AddCard(pCard);
        pCard->SetWidth(128);
        pCard->SetScanMode(c % 12);
        pCard->SetBindPhones(QStringLiteral("+8613800000000|+8613900000000|"));
        pCard->SetDtuPhones(QStringLiteral("13800000001|13800000002"));
        auto* pZone = new CDivObj;
        pZone->SetX(64);
        pCard->AddZone(pZone);
        for (int p = 0; p < nPages; ++p)
        {
            auto* pPage = new CGsmPage(pCard);
            pPage->SetEffect(p % 45);
            pPage->SetZone(p % 2);
            pPage->SetContent(
                QStringLiteral("欢迎光临 Welcome %1-%2, open 9:00-18:00").arg(c).arg(p));
            pPage->UpdateCaption();
            pCard->AddPage(pPage);
        }
    }
}

// Milliseconds that fn takes once.
double Time(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The middle value: a round that another program on the machine slowed down
// moves it less than it moves the mean or the best.
double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One figure over the rounds: the median, and the spread around it.
struct Figure
{
    QList<double> values;
    void Add(double d) { values.append(d); }
    double Mid() const { return Median(values); }
    double Low() const { return *std::min_element(values.begin(), values.end()); }
    double High() const { return *std::max_element(values.begin(), values.end()); }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int nCards = args.size() > 1 ? args[1].toInt() : 1000;
    const int nPages = args.size() > 2 ? args[2].toInt() : 20;
    const int nRounds = args.size() > 3 ? args[3].toInt() : 5;

    QTemporaryDir dir;
    const QString strPath = CKxLocations::DefaultProjectPathIn(dir.path());
    const QString strBare = dir.filePath(QStringLiteral("bare.xml"));
    const QByteArray path = strPath.toLocal8Bit();
    const QByteArray bare = strBare.toLocal8Bit();

    CKxProject project;
    BuildProject(project, nCards, nPages);
    bool bOk = SaveProject(project, strPath, nullptr);
    pugi::xml_document doc;
    bOk = doc.load_file(path.constData()) && bOk;

    // Each round times the program's save and load and the library's bare
    // write and parse of the same file back to back, so each ratio is
    // measured within one round, under the same load of the machine.
    Figure save, write, saveRatio, load, parse, loadRatio, loadNew, loadNewRatio, model, modelRatio,
        autosaveUi;
    for (int r = 0; r < nRounds && bOk; ++r)
    {
        const double dSave = Time([&] { bOk = SaveProject(project, strPath, nullptr) && bOk; });
        const double dWrite = Time([&] { bOk = doc.save_file(bare.constData()) && bOk; });
        const double dLoad = Time(
            [&] { bOk = LoadProject(project, strPath).eStatus == KxProjectLoad::Loaded && bOk; });
        const double dParse = Time([&] { bOk = doc.load_file(path.constData()) && bOk; });
        // The same into a new project, as when loading gives one: the
        // previous project is freed by its owner, not by the load.
        auto pFresh = std::make_unique<CKxProject>();
        const double dLoadNew = Time(
            [&] { bOk = LoadProject(*pFresh, strPath).eStatus == KxProjectLoad::Loaded && bOk; });
        pFresh.reset();
        // What loading costs without any XML: the previous project freed and
        // the same cards and messages created again.
        const double dModel = Time([&] { BuildProject(project, nCards, nPages); });
        save.Add(dSave);
        write.Add(dWrite);
        saveRatio.Add(dSave / dWrite);
        load.Add(dLoad);
        parse.Add(dParse);
        loadRatio.Add(dLoad / dParse);
        loadNew.Add(dLoadNew);
        loadNewRatio.Add(dLoadNew / dParse);
        model.Add(dModel);
        modelRatio.Add(dModel / dParse);
    }
    LoadProject(project, strPath);
    bOk = bOk && project.GetCardCount() == nCards &&
          project.GetCardList().last()->GetPageCount() == nPages;

    // The recovery files go to a folder of this run.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    project.SetPath(strPath);
    CProjectAutosave autosave(project);
    // Only what the UI thread does; the writes queue on the autosave's thread.
    for (int r = 0; r < nRounds && bOk; ++r)
    {
        autosaveUi.Add(Time(
            [&]
            {
                project.MarkChanged();
                bOk = autosave.SaveNow() && bOk;
            }));
    }
    autosave.WaitForWrites();
    if (!bOk)
    {
        std::fprintf(stderr, "bench_project: a save or load failed\n");
        return 1;
    }

    std::printf("project of %d cards x %d messages, %.1f MB, median of %d rounds"
                " (each ratio within its round; lowest-highest)\n",
                nCards, nPages, double(QFileInfo(strPath).size()) / 1e6, nRounds);
    std::printf("  SaveProject   %8.1f ms   bare pugixml write %8.1f ms   ratio %5.2f (%.2f-%.2f)"
                " (aim: at most 2.5)\n",
                save.Mid(), write.Mid(), saveRatio.Mid(), saveRatio.Low(), saveRatio.High());
    std::printf("  LoadProject   %8.1f ms   bare pugixml parse %8.1f ms   ratio %5.2f (%.2f-%.2f)"
                " (aim: at most 2.5)\n",
                load.Mid(), parse.Mid(), loadRatio.Mid(), loadRatio.Low(), loadRatio.High());
    std::printf("  of which into a new project %8.1f ms (the rest frees the previous one),"
                " ratio %5.2f (%.2f-%.2f)\n",
                loadNew.Mid(), loadNewRatio.Mid(), loadNewRatio.Low(), loadNewRatio.High());
    std::printf("  of which the model alone (free + create the objects) %.1f ms, ratio %.2f\n",
                model.Mid(), modelRatio.Mid());
    std::printf("  autosave on the UI thread %5.1f ms   bare pugixml write %8.1f ms   ratio %5.2f"
                " (aim: at most 1)\n",
                autosaveUi.Mid(), write.Mid(), autosaveUi.Mid() / write.Mid());
    return 0;
}
