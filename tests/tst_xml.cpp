// Element-by-element XML access: building, the forward-only search and its
// position rules, loading bad files and saving without losing the old file.
#include "KxNumber.h"
#include "KxTextChars.h"
#include "MarkupMSXML.h"
#include "tst_files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Tests CMarkupMSXML and the text helpers used with it. Every test writes into one QTemporaryDir
// that lives as long as the test object, so some tests write files under the same name.
class TestXml : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path that KxTestWrite gives back. The load calls open that path.
    QString Write(const QString& strName, const QByteArray& data)
    {
        return KxTestWrite(m_dir.filePath(strName), data);
    }

private slots:
    // The position decides where each element goes. AppendElem adds after the current element,
    // Enter moves into the element just appended, and Leave moves back up. The saved file must
    // hold the elements in call order.
    void buildsInCallOrderAndReadsBack()
    {
        CMarkupMSXML xml;
        QVERIFY(xml.AddDeclaration(QStringLiteral("xml version = \"1.0\"")));
        QVERIFY(xml.AppendElem(QStringLiteral("root")));
        // The integer -7 must read back as the attribute text "-7".
        QVERIFY(xml.SetAttr(QStringLiteral("ver"), -7));
        QVERIFY(xml.Enter());
        QVERIFY(xml.AppendElem(QStringLiteral("a"), QStringLiteral("one")));
        // An empty QString as content must be saved as a self-closing element, as checked below.
        QVERIFY(xml.AppendElem(QStringLiteral("empty"), QString()));
        QVERIFY(xml.AppendElem(QStringLiteral("box")));
        QVERIFY(xml.Enter());
        QVERIFY(xml.AppendElem(QStringLiteral("n"), 42));
        QVERIFY(xml.Leave());
        // Back on "box": the next element is its sibling.
        QVERIFY(xml.AppendElem(QStringLiteral("b"), QStringLiteral("x < y & \"z\"")));
        QVERIFY(xml.Leave());
        QVERIFY(!xml.Leave()); // already at the document level
        const QString strPath = m_dir.filePath(QStringLiteral("built.xml"));
        // m_strError is printed as the failure message.
        QVERIFY2(xml.SaveFile(strPath), qPrintable(xml.m_strError));

        const QByteArray data = KxTestRead(strPath);
        // The declaration is written once at the start, exactly as given, and the saver adds no
        // second one.
        QVERIFY(data.startsWith("<?xml version = \"1.0\"?>"));
        QCOMPARE(data.count("<?xml"), 1);
        QVERIFY(data.contains("<empty />")); // no content at all

        CMarkupMSXML in;
        QVERIFY(in.LoadFile(strPath));
        QVERIFY(in.FindNext(QStringLiteral("root")));
        QCOMPARE(in.GetAttr(QStringLiteral("ver")), QStringLiteral("-7"));
        // A missing attribute reads as an empty string, not as an error.
        QCOMPARE(in.GetAttr(QStringLiteral("missing")), QString());
        QVERIFY(in.Enter());
        QStringList names;
        // FindNext with no name steps through every child in turn. GetText of "box" is the text of
        // its nested "n", so the texts come back as "one", empty, "42" and the escaped string.
        while (in.FindNext())
            names << in.GetText();
        // The characters '<', '&' and '"' must be escaped when saved and restored when read.
        QCOMPARE(names, QStringList({QStringLiteral("one"), QString(), QStringLiteral("42"),
                                     QStringLiteral("x < y & \"z\"")}));
    }

    void searchOnlyMovesForward()
    {
        // A comment, a processing instruction and plain text stand between the elements, and every
        // search must step over them.
        const QString strPath =
            Write(QStringLiteral("order.xml"), "<r><a>1</a><!-- note --><?pi data?>"
                                               "<b>2</b>text<c>3</c><b>4</b></r>");
        CMarkupMSXML xml;
        QVERIFY(xml.LoadFile(strPath));
        QVERIFY(xml.FindNext(QStringLiteral("r")));
        QVERIFY(xml.Enter());
        // Finds the first "b", after "a", the comment and the processing instruction.
        QVERIFY(xml.FindNext(QStringLiteral("b")));
        QCOMPARE(xml.GetText(), QStringLiteral("2"));
        // Missing: the position stays, the next search starts behind "b".
        QVERIFY(!xml.FindNext(QStringLiteral("zz")));
        QVERIFY(!xml.FindNext(QStringLiteral("a"))); // stands before the last found
        QVERIFY(!xml.FindNext(QStringLiteral("B"))); // names are case-sensitive
        // The failed searches above left the position on the first "b", so "c" and the second "b"
        // are still found.
        QVERIFY(xml.FindNext(QStringLiteral("c")));
        QCOMPARE(xml.GetText(), QStringLiteral("3"));
        QVERIFY(xml.FindNext(QStringLiteral("b")));
        QCOMPARE(xml.GetText(), QStringLiteral("4"));
        // Nothing is left behind the second "b".
        QVERIFY(!xml.FindNext());
    }

    void childSearchAndLevels()
    {
        const QString strPath = Write(QStringLiteral("child.xml"),
                                      "<top><x>1</x><!-- c --><y>2<i>nested</i> end</y></top>");
        CMarkupMSXML xml;
        QVERIFY(xml.LoadFile(strPath));
        // At the document level the first element is made current first.
        QVERIFY(xml.FindNextChild(QStringLiteral("y")));
        // GetChildText reads the current child. GetText reads the current element, which here is
        // "top", joining every text below it: "1" followed by "2nested end".
        QCOMPARE(xml.GetChildText(), QStringLiteral("2nested end")); // all text inside
        QCOMPARE(xml.GetText(), QStringLiteral("12nested end"));
        QVERIFY(!xml.FindNextChild(QStringLiteral("x"))); // before the current child
        QVERIFY(xml.Enter());                             // y becomes current
        QCOMPARE(xml.GetText(), QStringLiteral("2nested end"));
        QCOMPARE(xml.GetChildText(), QString());
        QVERIFY(xml.Leave()); // back on top, y current child again
        // The child search continues behind y, so y itself is not found again.
        QVERIFY(!xml.FindNextChild(QStringLiteral("y")));
        // Already at the document level, a further Leave fails.
        QVERIFY(xml.Leave() == false);

        // An object with no document answers false or an empty string to every call.
        CMarkupMSXML empty;
        QVERIFY(!empty.Enter());
        QVERIFY(!empty.SetAttr(QStringLiteral("a"), 1));
        QCOMPARE(empty.GetText(), QString());
        QCOMPARE(empty.GetAttr(QStringLiteral("a")), QString());
        QVERIFY(!empty.FindNextChild(QStringLiteral("a")));
    }

    // The reader of many records finds a record's values in one pass; it
    // must find what one FindNextChild after the other finds.
    void childrenInOnePassAsOneByOne_data()
    {
        QTest::addColumn<QByteArray>("children");
        QTest::newRow("in order") << QByteArray("<a>1</a><b>2</b><c>3</c>");
        QTest::newRow("one missing") << QByteArray("<a>1</a><c>3</c>");
        QTest::newRow("out of order") << QByteArray("<c>3</c><a>1</a><b>2</b>");
        // "b" appears twice, with a comment, a processing instruction and text between the
        // elements, and "c" holds nested text. Both readers must agree on which match and which
        // text count.
        QTest::newRow("twice and between others")
            << QByteArray("<b>0</b><!-- n --><a>1</a><?c 9?>x<b>2</b><c><i>3</i>4</c><a>5</a>");
        // No child elements at all, so every name is missing.
        QTest::newRow("none") << QByteArray("text only");
    }

    void childrenInOnePassAsOneByOne()
    {
        QFETCH(QByteArray, children);
        // "a" is asked for twice and "zz" never exists. The names are searched in this fixed
        // order, not in the document's order.
        const char* const names[] = {"a", "b", "zz", "c", "a"};
        const int nNames = int(std::size(names));
        const QString strPath = Write(QStringLiteral("rec.xml"), "<r>" + children + "</r>");

        CMarkupMSXML one;
        QVERIFY(one.LoadFile(strPath));
        QVERIFY(one.FindNext("r"));
        QStringList expected;
        for (const char* pszName : names)
            expected << (one.FindNextChild(pszName) ? one.GetChildText() : QStringLiteral("-"));

        CMarkupMSXML all;
        QVERIFY(all.LoadFile(strPath));
        QVERIFY(all.FindNext("r"));
        // Returns how many names were found. The found values are then read by index.
        const int nFound = all.FindChildren(names, nNames);
        QStringList found;
        for (int i = 0; i < nNames; ++i)
        {
            found << (all.IsFound(i) ? all.GetFoundText(i) : QStringLiteral("-"));
            if (all.IsFound(i))
                QCOMPARE(all.GetFoundInt(i), KxStrToInt(all.GetFoundText(i)));
        }
        QCOMPARE(found, expected);
        // In "in order" the found values are 1, 2, -, 3, -, so nFound must be 3.
        QCOMPARE(nFound, nNames - int(expected.count(QStringLiteral("-"))));
        // Both end on the same current child.
        QCOMPARE(all.GetChildText(), one.GetChildText());
        // Indexes outside 0..nNames-1 report not found and an empty text.
        QVERIFY(!all.IsFound(nNames));
        QCOMPARE(all.GetFoundText(-1), QString());
    }

    // The project reader takes its numbers straight from the document; they
    // must read as the text that GetText gives would read.
    void numbersReadAsTheirText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QByteArray("42") << 42;
        // Leading blanks and a sign are taken, and reading stops at the first non-digit, so "
        // \t-7x" gives -7.
        QTest::newRow("blanks and sign") << QByteArray(" \t-7x") << -7;
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "12")
                                         << 12;
        // The byte order mark written as a character reference must be skipped like the raw one.
        QTest::newRow("mark as reference") << QByteArray("&#xFEFF;5") << 5;
        // A mark after a blank is no longer at the start, so it stops the number at 0.
        QTest::newRow("mark after a blank") << QByteArray(" \xEF\xBB\xBF"
                                                          "5")
                                            << 0;
        // The comment splits the text, but its two pieces join to 12.
        QTest::newRow("comment inside") << QByteArray("1<!-- c -->2") << 12;
        QTest::newRow("cdata") << QByteArray("<![CDATA[33]]>") << 33;
        QTest::newRow("nested") << QByteArray("<i>4</i>5") << 45;
        // Digits other than ASCII ones are no digits, so the value is 0.
        QTest::newRow("wide digits") << QByteArray("\xEF\xBC\x91") << 0;
        // A value too large for int is clamped to 2147483647, not wrapped.
        QTest::newRow("too large") << QByteArray("99999999999") << 2147483647;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    void numbersReadAsTheirText()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, value);
        // v and w hold the same content, so GetInt and GetChildInt read the same text.
        const QString strPath =
            Write(QStringLiteral("num.xml"), "<r><v>" + content + "</v><w>" + content + "</w></r>");
        CMarkupMSXML xml;
        QVERIFY(xml.LoadFile(strPath));
        QVERIFY(xml.FindNext("r"));
        QVERIFY(xml.Enter());
        QVERIFY(xml.FindNext("v"));
        QCOMPARE(xml.GetInt(), value);
        // Ties GetInt to KxStrToInt on GetText for every row.
        QCOMPARE(xml.GetInt(), KxStrToInt(xml.GetText()));
        // Leave goes back to "r", so "w" is then looked for as its child.
        QVERIFY(xml.Leave());
        QVERIFY(xml.FindNextChild("w"));
        QCOMPARE(xml.GetChildInt(), value);
        QCOMPARE(xml.GetChildInt(), KxStrToInt(xml.GetChildText()));
    }

    void textsSurviveAsTheyStand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks only") << QStringLiteral("   ");
        QTest::newRow("outer blanks") << QStringLiteral("  a b  ");
        QTest::newRow("line ends") << QStringLiteral("one\r\ntwo\nthree");
        // "]]>" and the markup characters must be escaped when written and read back unchanged.
        QTest::newRow("markup") << QStringLiteral("<b>&amp;</b> ]]>");
        QTest::newRow("chinese") << QStringLiteral("欢迎使用|控制卡");
    }

    void textsSurviveAsTheyStand()
    {
        QFETCH(QString, text);
        CMarkupMSXML xml;
        // Without a document yet, the element appended becomes the root.
        QVERIFY(xml.AppendElem(QStringLiteral("v"), text));
        const QString strPath = m_dir.filePath(QStringLiteral("text.xml"));
        QVERIFY(xml.SaveFile(strPath));
        CMarkupMSXML in;
        QVERIFY(in.LoadFile(strPath));
        QVERIFY(in.FindNext(QStringLiteral("v")));
        QCOMPARE(in.GetText(), text);
    }

    // A text keeps tab and line ends; every other control character, and
    // what XML 1.0 cannot hold at all, is dropped before it reaches the
    // file, which stays readable by any XML reader.
    void controlCharactersNeverReachTheFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("described");
        // A character outside the 16-bit range, held as two halves.
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("clean") << QStringLiteral("a\tb\r\nc ") + smile
                               << QStringLiteral("a\tb\r\nc ") + smile << QString() << QString();
        // U+0085 is a C1 control encoded in two UTF-8 bytes. It is dropped, while its two- and
        // three-byte neighbours and U+FFFD stay.
        QTest::newRow("two and three bytes")
            << QStringLiteral("\u00e9\u07ff\u0800\u4e2d\u0085\ufffd")
            << QStringLiteral("\u00e9\u07ff\u0800\u4e2d\ufffd") << QStringLiteral("\u0085")
            << QStringLiteral("U+0085");
        // U+001B is dropped twice but described once, so the description names each code only
        // once.
        QTest::newRow("C0") << QStringLiteral("\x01"
                                              "a\x1b\x1b")
                            << QStringLiteral("a") << QStringLiteral("\x01\x1b\x1b")
                            << QStringLiteral("U+0001, U+001B");
        QTest::newRow("NUL, DEL and C1")
            << QStringLiteral("a") + QChar(0) +
                   QStringLiteral("b\x7f"
                                  "c\u0085"
                                  "d")
            << QStringLiteral("abcd") << QChar(0) + QStringLiteral("\x7f\u0085")
            << QStringLiteral("U+0000, U+007F, U+0085");
        // Two non-characters, a lone low half and the smile's high half on its own. Nothing is
        // kept.
        QTest::newRow("non-characters and a lone half")
            << QString::fromUtf16(u"\uffff\ufffe") + QChar(0xdc00) + smile.left(1) << QString()
            << QString::fromUtf16(u"\uffff\ufffe") + QChar(0xdc00) + smile.left(1)
            << QStringLiteral("U+FFFF, U+FFFE, U+DC00, U+D83D");
    }
    void controlCharactersNeverReachTheFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, dropped);
        QFETCH(QString, described);
        QString strText = text;
        // Returns the dropped characters in their order and removes them from strText in place.
        QCOMPARE(KxDropControlChars(&strText), dropped);
        QCOMPARE(strText, kept);
        QCOMPARE(KxDescribeChars(dropped), described);
        // The writer's one pass gives the same bytes.
        QByteArray utf8("<");
        // The leading "<" checks that the bytes are appended to what utf8 already holds.
        KxAppendKeptUtf8(text, &utf8);
        QCOMPARE(utf8, "<" + kept.toUtf8());

        CMarkupMSXML xml;
        QVERIFY(xml.AppendElem(QStringLiteral("v"), text));
        const QString strPath = m_dir.filePath(QStringLiteral("ctrl.xml"));
        QVERIFY(xml.SaveFile(strPath));
        const QByteArray bytes = KxTestRead(strPath);
        // Dropped characters must not reach the file as character references either.
        QVERIFY2(!bytes.contains("&#"), bytes.constData());
        CMarkupMSXML in;
        QVERIFY(in.LoadFile(strPath));
        QVERIFY(in.FindNext(QStringLiteral("v")));
        QCOMPARE(in.GetText(), kept);
    }

    void describesVisibleCharacters()
    {
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
        // Visible characters are shown in quotes before their code, the tab only as its code. The
        // repeated smile is not listed again.
        QCOMPARE(KxDescribeChars(smile + QStringLiteral("한\t") + smile),
                 QStringLiteral("“") + smile + QStringLiteral("” U+1F600, “한” U+D55C, U+0009"));
    }

    void loadsUtf16WithByteOrderMark()
    {
        // FF FE is the UTF-16LE byte order mark. The code units follow as QString holds them in
        // memory.
        QByteArray data("\xff\xfe", 2);
        const QString strXml = QStringLiteral("<r n=\"语言\">文本</r>");
        data.append(reinterpret_cast<const char*>(strXml.utf16()), strXml.size() * 2);
        CMarkupMSXML xml;
        QVERIFY(xml.LoadFile(Write(QStringLiteral("utf16.xml"), data)));
        QVERIFY(xml.FindNext(QStringLiteral("r")));
        QCOMPARE(xml.GetAttr(QStringLiteral("n")), QStringLiteral("语言"));
        QCOMPARE(xml.GetText(), QStringLiteral("文本"));
    }

    void badFilesFailWithAReason_data()
    {
        // A null content writes no file. QByteArray("") is empty but not null, so the "empty" row
        // writes a zero-byte file.
        QTest::addColumn<QByteArray>("content"); // empty name: no file at all
        QTest::addColumn<qint64>("limit");
        QTest::newRow("missing") << QByteArray() << CMarkupMSXML::kDefaultMaxFileBytes;
        QTest::newRow("empty") << QByteArray("") << CMarkupMSXML::kDefaultMaxFileBytes;
        QTest::newRow("not xml") << QByteArray("\x01\x02 MZ binary")
                                 << CMarkupMSXML::kDefaultMaxFileBytes;
        QTest::newRow("unclosed") << QByteArray("<r><a>1</a>")
                                  << CMarkupMSXML::kDefaultMaxFileBytes;
        // 17 bytes against a limit of 10. The load must fail on size alone, although the XML is
        // well formed.
        QTest::newRow("too large") << QByteArray("<r>0123456789</r>") << qint64(10);
    }

    void badFilesFailWithAReason()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, limit);
        QString strPath = m_dir.filePath(QStringLiteral("nothing-here.xml"));
        if (!content.isNull())
            strPath = Write(QStringLiteral("bad.xml"), content);
        CMarkupMSXML xml;
        QVERIFY(!xml.LoadFile(strPath, limit));
        // The reason ends in CRLF and has more than three characters besides.
        QVERIFY(xml.m_strError.endsWith(QStringLiteral("\r\n")));
        QVERIFY(xml.m_strError.trimmed().size() > 3);
        // The position is back at the document level of an empty document.
        QVERIFY(!xml.FindNext());
        QVERIFY(!xml.Leave());
        // After the failed load the object still builds a new document.
        QVERIFY(xml.AppendElem(QStringLiteral("fresh")));
        // The new element has no children.
        QVERIFY(xml.FindNextChild() == false);
    }

    void deepNestingIsNoThreat()
    {
        QByteArray data;
        // 100000 nested levels. The file must load and read back rather than fail.
        for (int i = 0; i < 100000; ++i)
            data += "<d>";
        data += "deep";
        for (int i = 0; i < 100000; ++i)
            data += "</d>";
        CMarkupMSXML xml;
        QVERIFY(xml.LoadFile(Write(QStringLiteral("deep.xml"), data)));
        QVERIFY(xml.FindNext(QStringLiteral("d")));
        // The outer "d" reads as the one text inside all the levels.
        QCOMPARE(xml.GetText(), QStringLiteral("deep"));
    }

    void failedSaveKeepsThePreviousFile()
    {
        // A name that leaves no room for the temporary file beside it makes
        // the write fail even for a user who may write everywhere.
        const QString strPath = Write(QString(250, u'p'), QByteArrayLiteral("previous"));
        // A list of the folder's files before the save, to show afterwards that no temporary file
        // was left.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        CMarkupMSXML xml;
        xml.AppendElem(QStringLiteral("new"));
        QVERIFY(!xml.SaveFile(strPath));
        QVERIFY(!xml.m_strError.isEmpty());
        // The reason must be more than the generic text.
        QVERIFY(xml.m_strError != QLatin1String("Unknown error"));
        QCOMPARE(KxTestRead(strPath), QByteArrayLiteral("previous"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), before);

        // A folder that does not exist must fail too, with a reason.
        QVERIFY(!xml.SaveFile(m_dir.filePath(QStringLiteral("no/such/folder/file.xml"))));
        QVERIFY(!xml.m_strError.isEmpty());
    }

    void saveReplacesTheFileWhole()
    {
        // A 5000-byte file is replaced by a smaller document. The load proves that no tail of the
        // old content remains.
        const QString strPath = Write(QStringLiteral("replace.xml"), QByteArray(5000, 'x'));
        CMarkupMSXML xml;
        xml.AppendElem(QStringLiteral("small"), QStringLiteral("1"));
        QVERIFY(xml.SaveFile(strPath));
        CMarkupMSXML in;
        QVERIFY(in.LoadFile(strPath));
        QVERIFY(in.FindNext(QStringLiteral("small")));
        // Nothing but the file itself is left in the folder.
        QVERIFY(!QDir(m_dir.path())
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter(QStringLiteral("replace.xml."))
                     .size());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
