/*
 * Saves a document of three sheets with many kinds of objects and compares it with its reopened
 * copy, as component bytes and as rendered pixels. ThreeSheets builds the document from the object
 * helpers and writes its faces through Write; FaceBytes, FaceImage and ComponentBytes turn
 * document parts into values that can be compared. A further test checks the times that date
 * objects take on when a face is read. The last one runs two external programs on the saved file
 * and holds their lists and counts against figures that follow from ThreeSheets, so a change there
 * has to be carried over to them.
 */
#include "document/creator/TestLabelDocuments.h"
#include "document/objects/TestOLEObjects.h"

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOUtil.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/ULOField.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULODecoString.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULOOLE.h"
#include "document/objects/ULOText.h"
#include "document/objects/ULOWizardText.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class LabelDocumentRoundTripTest : public LabelDataFixture {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite, before the first fixture; the tear-down undoes the two
        // steps in reverse order.
        InitializeTextUtil();
        InitializeSimpleText();
    }
    static void TearDownTestSuite()
    {
        FinalizeSimpleText();
        FinalizeTextUtil();
    }
    void SetUp() override
    {
        LabelDataFixture::SetUp();
        RegisterLayoutObjectClasses();
    }

    static std::unique_ptr<TLOText> Text(const QString& line, const vcl::TRect& frame)
    {
        auto text = std::make_unique<TLOText>(nullptr);
        text->Font()->SetName(QStringLiteral("ＭＳ 明朝"));
        text->Font()->SetSize(14);
        text->Text()->Add(line);
        text->SetLogRect(frame);
        return text;
    }

    // A wizard text, a decorated line and string, an arranged image of three pictures and an
    // embedded object without a presentation the canvas can draw.
    static std::vector<std::unique_ptr<TDrawObject>> LaterKinds()
    {
        std::vector<std::unique_ptr<TDrawObject>> objects;
        auto wizard = std::make_unique<TLOWizardText>(nullptr);
        wizard->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        wizard->Text()->Add(QStringLiteral("タイトル"));
        wizard->SetwizInputEnable(true);
        wizard->SetwizInputCaption(QStringLiteral("題名"));
        wizard->SetLogRect({20, 20, 300, 100});
        objects.push_back(std::move(wizard));

        auto deco = std::make_unique<TLODecoLine>(nullptr);
        deco->SetStartPoint({20, 130});
        deco->SetEndPoint({580, 130});
        deco->SetLineWidth(30);
        // Diagonal stripes in two colours, 10 pixels each: x + y = 9 still gives the first colour,
        // 10 the second, 20 the first again.
        deco->Image()->SetGraphic(
            PictureOf(60, 30, [](int x, int y) { return vcl::TColor((x + y) % 20 < 10 ? 0x2060C0 : 0xF0F0F0); })->Graphic());
        objects.push_back(std::move(deco));

        auto string = std::make_unique<TLODecoString>(nullptr);
        string->SetText(QStringLiteral("Label!"));
        string->SetFontNo(1);
        string->SetAngle(15);
        string->SetLogRect({320, 20, 580, 100});
        objects.push_back(std::move(string));

        auto arranged = std::make_unique<TLOArrangedImage>(nullptr);
        arranged->SetArrangeStyle(TArrangeStyle::asRectTile);
        // The base size equals the frame set below: 300 - 20 = 280 wide and 380 - 170 = 210 high.
        arranged->SetBaseWidth(280);
        arranged->SetBaseHeight(210);
        arranged->SetLogRect({20, 170, 300, 380});
        std::vector<std::unique_ptr<TPictureEx>> pictures;
        // The factor i + 1 sets the top byte to 0x40, 0x80 or 0xC0, so the three pictures differ.
        // The gradient adds at most 0x9C for x = 39 and 0x7400 for y = 29, too little to carry
        // into that byte.
        for (int i = 0; i < 3; ++i)
            pictures.push_back(PictureOf(40, 30, [i](int x, int y) { return vcl::TColor(0x401000 * (i + 1) + x * 4 + (y << 10)); }));
        // Holds plain pointers; the pictures vector owns the pictures and has to outlive
        // BuildImage.
        TArrangePictures arrangedPictures;
        for (const auto& picture : pictures)
            arrangedPictures.push_back(picture.get());
        arranged->BuildImage(arrangedPictures);
        objects.push_back(std::move(arranged));

        auto ole = std::make_unique<TLOOLE>(nullptr);
        // The storage holds a single short stream and nothing that could be drawn. Its name is
        // split in the source because the C after the escape is a hex digit.
        const QByteArray data = oletest::OleData(
            oletest::Storage({{QStringLiteral("\x01" "CompObj"), QByteArray("\x01\xFE\x00\x00", 4)}}));
        vcl::TMemoryStream stream;
        stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
        // Writing leaves the position at the end, so it goes back to the start before ReadData.
        stream.SetPosition(0);
        ole->ReadData(stream);
        ole->SetLogRect({320, 170, 580, 380});
        objects.push_back(std::move(ole));
        return objects;
    }

    static std::unique_ptr<TLODate> Date(TDateUpdateFlag flag, const vcl::TRect& frame)
    {
        auto date = std::make_unique<TLODate>(nullptr);
        date->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        // Noon of day 40000: the fraction of a TDateTime is the time of day. The value serves as a
        // mark for a date that reading has not updated.
        date->SetDate(40000.5);
        date->SetUpdateFlag(flag);
        date->SetLogRect(frame);
        return date;
    }

    static void Write(TLabelData& doc, int face, std::vector<std::unique_ptr<TDrawObject>> objects)
    {
        // The list borrows the objects while the vector owns them and frees them on return.
        // Calling FreeObjects here would delete them twice; the document keeps the written form,
        // not the objects.
        TDOList list;
        for (const auto& obj : objects)
            list.Add(obj.get());
        doc.WriteFace(face, list);
    }

    // Sheet 0 "写真" (2 x 1, extra data): every object kind of the face fixture on face 0,
    // a text and two dates on face 1. Sheet 1 "線" (2 x 1, a paper image on face 0): a
    // line and a curve on face 0, the later kinds on face 1. Sheet 2 "共通" (3 x 1, one design): a text and a
    // JAN code. Sheet 1 is current.
    static std::unique_ptr<TLabelData> ThreeSheets()
    {
        auto doc = NewDocument();
        doc->SetDataName(QStringLiteral("三枚"));
        doc->SetSheetMode(true);
        doc->SetSheetName(QStringLiteral("写真"));
        doc->Grid()->SetVisible(true);
        doc->Guide()->SetPos(0, {120, 0});
        {
            std::vector<std::unique_ptr<TDrawObject>> objects;
            // The fixture hands over its objects one by one, and the callback collects them so
            // that they are written as one face.
            faceobjects::Make([&](std::unique_ptr<TDrawObject> obj) { objects.push_back(std::move(obj)); });
            Write(*doc, 0, std::move(objects));
        }
        {
            std::vector<std::unique_ptr<TDrawObject>> objects;
            objects.push_back(Text(QStringLiteral("ラベル印刷"), {40, 40, 560, 160}));
            // This date follows the last save and the next one keeps its own value, so face 1 has
            // both kinds.
            objects.push_back(Date(TDateUpdateFlag::dufSave, {40, 200, 560, 280}));
            objects.push_back(Date(TDateUpdateFlag::dufNo, {40, 300, 560, 380}));
            Write(*doc, 1, std::move(objects));
        }
        TExPaperInfo extra(nullptr);
        extra.SetPaperName(doc->GetPaperInfo()->PaperName());
        extra.SetCompany(QStringLiteral("メーカー"));
        doc->SetExPaperInfo(&extra);

        // A new sheet keeps the extra data of the sheet before it; these two drop it.
        doc->NewSheet();
        doc->SetSheetName(QStringLiteral("線"));
        doc->SetExPaperInfo(nullptr);
        {
            auto line = std::make_unique<TLOLine>(nullptr);
            line->SetStartPoint({30, 30});
            line->SetEndPoint({570, 370});
            line->SetLineWidth(8);
            line->LineColor()->SetColor(vcl::clMaroon);
            auto curve = std::make_unique<TLOCurve>(nullptr);
            curve->SetStartPoint({30, 370});
            curve->SetEndPoint({570, 30});
            curve->SetBulge(40);
            curve->SetLineWidth(5);
            std::vector<std::unique_ptr<TDrawObject>> objects;
            objects.push_back(std::move(line));
            objects.push_back(std::move(curve));
            Write(*doc, 0, std::move(objects));
            Write(*doc, 1, LaterKinds());
        }
        TImagePaperInfo images(nullptr);
        images.SetLabelCount(2);
        TDOList printed;
        printed.Add(Box({0, 0, 600, 60}, vcl::clSilver).release());
        images.SetFaceImages(0, printed);
        doc->SetImagePaperInfo(&images);

        doc->NewSheet();
        doc->SetSheetName(QStringLiteral("共通"));
        // This sheet gets three faces, no paper image and one shared design: a single stored face
        // that shows on three labels.
        doc->ChangePaper(MatrixPaper(3, 1).get());
        doc->SetImagePaperInfo(nullptr);
        doc->SetSeparatelyDesign(false);
        {
            auto jan = std::make_unique<TLOJANCode>(nullptr);
            jan->SetJANCode(QStringLiteral("4901234567894"));
            jan->SetLogRect({100, 200, 500, 380});
            std::vector<std::unique_ptr<TDrawObject>> objects;
            objects.push_back(Text(QStringLiteral("共通の面"), {40, 20, 560, 180}));
            objects.push_back(std::move(jan));
            Write(*doc, 0, std::move(objects));
        }
        // Neither the first nor the last sheet, so a reopened document that simply started at one
        // end would be noticed.
        doc->SetCurrentSheetNo(1);
        return doc;
    }

    // Face N of the current sheet as stored objects, and rendered at 200 %.
    static std::vector<QByteArray> FaceBytes(TLabelData& doc, int n)
    {
        TDOList list;
        doc.ReadFace(n, list);
        std::vector<QByteArray> bytes;
        for (TDrawObject* obj : list)
            bytes.push_back(ObjectBytes(*obj));
        // ReadFace creates new objects that belong to the caller, and their bytes have been taken
        // by now.
        list.FreeObjects();
        return bytes;
    }
    static QImage FaceImage(TLabelData& doc, int n)
    {
        TDOList list;
        doc.ReadFace(n, list);
        TFaceInfo face;
        doc.GetPaperInfo()->GetFaceInfo(n, face);
        TSafetyBitmap bitmap;
        DrawFaceToBitmap(face, list, bitmap, 200);
        // A deep copy, since the bitmap that holds the pixels ends with this function.
        return bitmap.Image().copy();
    }
    static bool ShowsSomething(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return true;
        return false;
    }
    static QByteArray ComponentBytes(vcl::TComponent& component)
    {
        // The bare component without the name header that WriteComponentRes puts in front, so two
        // components are compared by class and properties.
        vcl::TMemoryStream stream;
        vcl::WriteComponent(stream, component);
        return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    }

    static QByteArray Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // Waits up to two minutes. EXPECT is used because ASSERT needs a function returning void;
        // after a failure the caller gets whatever output there was.
        EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }
};

TEST_F(LabelDocumentRoundTripTest, ThreeSheetsComeBackPropertyByPropertyAndPixelForPixel)
{
    auto doc = ThreeSheets();
    const QString file = File(QStringLiteral("three.vxf"));
    doc->SaveToFile(file);
    TLabelData reopened(nullptr);
    reopened.LoadFromFile(file);

    EXPECT_EQ(reopened.DataName(), QStringLiteral("三枚"));
    EXPECT_TRUE(reopened.SheetMode());
    EXPECT_EQ(reopened.LastSave(), doc->LastSave());
    EXPECT_EQ(reopened.LastPrint(), doc->LastPrint());
    EXPECT_EQ(reopened.ProductInfo()->GUID(), doc->ProductInfo()->GUID());
    EXPECT_EQ(reopened.CurrentSheetNo(), 1);
    ASSERT_EQ(reopened.GetSheetCount(), 3);
    int faces = 0;
    for (int sheet = 0; sheet < 3; ++sheet) {
        SCOPED_TRACE(sheet);
        // Both documents must be on the same sheet, since paper, extra data and faces are those of
        // the current sheet.
        doc->SetCurrentSheetNo(sheet);
        reopened.SetCurrentSheetNo(sheet);
        EXPECT_EQ(ComponentBytes(reopened), ComponentBytes(*doc));
        EXPECT_EQ(ComponentBytes(*reopened.GetPaperInfo()), ComponentBytes(*doc->GetPaperInfo()));
        EXPECT_TRUE(reopened.GetExPaperInfo()->SameAs(doc->GetExPaperInfo()));
        EXPECT_TRUE(reopened.GetImagePaperInfo()->SameAs(doc->GetImagePaperInfo()));
        for (int n = 0; n < doc->GetPaperInfo()->GetFaceCount(); ++n) {
            SCOPED_TRACE(n);
            const std::vector<QByteArray> stored = FaceBytes(*doc, n);
            EXPECT_EQ(FaceBytes(reopened, n), stored);
            // An empty face has been compared by its object list already, and there is nothing in
            // it to render or count.
            if (stored.empty())
                continue;
            ++faces;
            const QImage image = FaceImage(*doc, n);
            EXPECT_TRUE(ShowsSomething(image));
            EXPECT_EQ(FaceImage(reopened, n), image);
        }
    }
    // Faces as seen through the paper: two on sheet 0, two on sheet 1 and three on sheet 2, where
    // the shared design is read for each label.
    EXPECT_EQ(faces, 7);
    // The loop ended on sheet 2, whose image data was cleared; sheet 1 is the one with a paper
    // image.
    EXPECT_TRUE(reopened.GetImagePaperInfo()->IsEmpty());
    reopened.SetCurrentSheetNo(1);
    EXPECT_EQ(reopened.GetImagePaperInfo()->FaceListCount(), 1);
    EXPECT_TRUE(reopened.GetExPaperInfo()->IsEmpty());
}

TEST_F(LabelDocumentRoundTripTest, DatesShowTheDocumentsTimesWhenAFaceIsRead)
{
    auto doc = ThreeSheets();
    doc->SetCurrentSheetNo(0);
    // Differs from the 40000.5 in the date objects, so an updated date can be told from an
    // untouched one.
    doc->SetLastSave(45000.25);
    TDOList list;
    list.Add(Date(TDateUpdateFlag::dufOpen, {0, 0, 300, 80}).release());
    list.Add(Date(TDateUpdateFlag::dufPrint, {0, 100, 300, 180}).release());
    list.Add(Date(TDateUpdateFlag::dufSave, {0, 200, 300, 280}).release());
    list.Add(Date(TDateUpdateFlag::dufNo, {0, 300, 300, 380}).release());
    doc->WriteFace(1, list);
    list.FreeObjects();
    doc->ReadFace(1, list);
    ASSERT_EQ(list.Count(), 4);
    // Reading reverses the written order: the fixed date comes first with its own value, then
    // those for save, print and open, which take the document's times.
    const vcl::TDateTime expected[] = {40000.5, doc->LastSave(), doc->LastPrint(), doc->OpenTime()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<TLODate*>(list.Items(i))->Date(), expected[i]) << i;
    list.FreeObjects();
}

TEST_F(LabelDocumentRoundTripTest, OtherToolsReadEveryElementAndDecodeEveryStream)
{
    auto doc = ThreeSheets();
    const QString file = File(QStringLiteral("tools.vxf"));
    doc->SaveToFile(file);

    QStringList expected{"f DataInfo", "d Sheets", "f Sheets/NameList"};
    // Appends one sheet's elements in the form of the tools' output: d for a storage, f for a
    // stream, then the path.
    const auto sheet = [&](int n, const QStringList& streams, const QStringList& storages = {}) {
        const QString path = QStringLiteral("Sheets/NameList%1").arg(n);
        expected << QStringLiteral("d ") + path;
        for (const QString& s : streams)
            expected << QStringLiteral("f ") + path + u'/' + s;
        for (const QString& s : storages)
            expected << QStringLiteral("d ") + path + u'/' + s;
    };
    sheet(0, {"Info", "PaperInfo", "PaperExtraInfo", "NameList", "NameList0", "NameList1", "Preview", "Preview0",
              "Preview1"});
    // The image stream lies inside a storage of its own, so its path has one more level and the
    // storage is expected as well.
    sheet(1, {"Info", "PaperInfo", "PaperImageInfo", "PaperImages/$00000001", "NameList", "NameList0", "NameList1",
              "Preview", "Preview0", "Preview1"},
          {"PaperImages"});
    // One design for three labels means one face stream and one preview, with no numbers 1 and 2.
    sheet(2, {"Info", "PaperInfo", "NameList", "NameList0", "Preview", "Preview0"});
    expected.sort();

    QStringList listed;
    const QByteArray gsf = Run(QStringLiteral("/usr/bin/gsf"), {QStringLiteral("list"), vcl::ToNativePath(file)});
    for (const QString& line : QString::fromUtf8(gsf).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.simplified().split(u' ');
        // The first column is the type and the last the path, which works because the element
        // names contain no spaces. Shorter lines and the root entry are left out.
        if (fields.size() >= 3 && fields.last() != QStringLiteral("*root*"))
            listed << fields.first() + u' ' + fields.last();
    }
    listed.sort();
    EXPECT_EQ(listed, expected);

    const QJsonObject checked =
        QJsonDocument::fromJson(Run(QStringLiteral("/usr/bin/python3"),
                                    {QDir(QStringLiteral(LD_TEST_SOURCE_DIR)).filePath("label_document_check.py"),
                                     vcl::ToNativePath(file)}))
            .object();
    QStringList elements;
    for (const QJsonValue& e : checked[QStringLiteral("elements")].toArray())
        elements << e.toString();
    // Not sorted here, unlike the first tool's list: the script has to deliver the elements in
    // sorted order itself.
    EXPECT_EQ(elements, expected);
    QStringList problems;
    for (const QJsonValue& p : checked[QStringLiteral("problems")].toArray())
        problems << p.toString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const QJsonObject counts = checked[QStringLiteral("counts")].toObject();
    // Stored faces this time, 2 + 2 + 1 = 5, because the shared design is in the file once;
    // through the paper there are seven.
    EXPECT_EQ(counts[QStringLiteral("faces")].toInt(), 5);
    // In sheet and face order: the fixture's five objects, a text with two dates, a line with a
    // curve, the five later kinds, and a text with a JAN code, 17 in all.
    EXPECT_EQ(counts[QStringLiteral("face objects")].toInt(), 5 + 3 + 2 + 5 + 2);
    EXPECT_EQ(counts[QStringLiteral("previews")].toInt(), 5);
    EXPECT_EQ(counts[QStringLiteral("object lists")].toInt(), 1);
    // Matches one list under Sheets plus the NameList and Preview streams of the three sheets: 1 +
    // 3 + 3.
    EXPECT_EQ(counts[QStringLiteral("name lists")].toInt(), 7);
    // DataInfo, and each sheet's Info and PaperInfo, PaperExtraInfo and PaperImageInfo.
    EXPECT_EQ(counts[QStringLiteral("component streams")].toInt(), 1 + 6 + 2);
}

} // namespace
