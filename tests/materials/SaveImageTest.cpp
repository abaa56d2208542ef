#include "materials/MaterialFolderFixture.h"

#include "materials/FSaveImage.h"
#include "materials/SaveImageIndex.h"
#include "materials/UImageIDList.h"

#include "imaging/USafetyBitmap.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"
#include "platform/ui/UpDown.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

struct TOutput {
    QString Name;
    QString File;   // relative to the pictures' folder
    int Width;
    int Height;
};

class SaveImage : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        InitializeSafetyBitmap();
        Frame2 = std::make_unique<TframeSaveImage>(nullptr);
        Write(QStringLiteral("big.bmp"), 400, 200, "BMP");
        Write(QStringLiteral("tall.png"), 20, 40, "PNG");
        Write(QStringLiteral("a.jpg"), 30, 30, "JPG");
        Write(QStringLiteral("x&y\"z.bmp"), 10, 10, "BMP");
        Write(QStringLiteral("café.bmp"), 8, 4, "BMP");
    }
    void TearDown() override
    {
        Frame2.reset();
        MaterialFolderFixture::TearDown();
    }
    QString System(const QString& name) const { return QDir(Folder.path()).filePath(QStringLiteral("m/") + name); }
    void Write(const QString& name, int width, int height, const char* format) const
    {
        QDir().mkpath(QFileInfo(System(name)).path());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        ASSERT_TRUE(image.save(System(name), format)) << name.toStdString();
    }
    std::unique_ptr<vcl::TStringList> Sources(const QStringList& names) const
    {
        auto files = std::make_unique<vcl::TStringList>();
        for (const QString& name : names)
            files->Add(vcl::FromNativePath(System(name)));
        return files;
    }
    static QByteArray Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }
    // The index as a browser reads it, compared with Expected; each output checked by
    // ImageMagick as a JPEG of its size.
    void ExpectIndex(const std::vector<TOutput>& expected) const
    {
        const QJsonObject index = QJsonDocument::fromJson(
                                      Run(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral(LD_TEST_SOURCE_DIR "/html_index.py"), System("00.html")}))
                                      .object();
        EXPECT_TRUE(index.value("crlf").toBool());
        const QJsonArray images = index.value("images").toArray();
        ASSERT_EQ(images.size(), static_cast<qsizetype>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const TOutput& output = expected[i];
            const QJsonArray image = images[static_cast<qsizetype>(i)].toArray();
            EXPECT_EQ(image[0].toString(), output.Name);
            EXPECT_EQ(image[1].toString(), System(output.File));
            EXPECT_EQ(QString::fromUtf8(Run(QStringLiteral("identify"),
                                            {QStringLiteral("-format"), QStringLiteral("%m %w %h"), System(output.File)})),
                      QStringLiteral("JPEG %1 %2").arg(output.Width).arg(output.Height))
                << output.File.toStdString();
        }
    }
    QByteArray Bytes(const QString& name) const
    {
        QFile file(System(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TframeSaveImage> Frame2;
};

const QStringList AllFiles{QStringLiteral("big.bmp"), QStringLiteral("tall.png"), QStringLiteral("a.jpg"),
                           QStringLiteral("x&y\"z.bmp"), QStringLiteral("café.bmp")};

} // namespace

TEST(SaveImageIndex, NamesAndAddressesAreEscaped)
{
    struct TCase {
        const char* Name;
        const char* Path;
        const char* Line;
    };
    for (const TCase& c : {
             TCase{"a", "/m/a.jpg", "a<IMG SRC=\"/m/a.jpg\">"},
             TCase{"x&y\"z<>", "/m/x&y\"z<>.jpg", "x&amp;y&quot;z&lt;&gt;<IMG SRC=\"/m/x&amp;y&quot;z&lt;&gt;.jpg\">"},
             TCase{"café", "/m/café.jpg", "caf&#233;<IMG SRC=\"/m/caf%C3%A9.jpg\">"},
             TCase{"桜", "/素材/桜.jpg", "桜<IMG SRC=\"/素材/桜.jpg\">"},
             TCase{"50%#?", "/m/50%#?.jpg", "50%#?<IMG SRC=\"/m/50%25%23%3F.jpg\">"},
         })
        EXPECT_EQ(ImageIndexLine(QString::fromUtf8(c.Name), QString::fromUtf8(c.Path)), QString::fromUtf8(c.Line))
            << c.Name;
}

TEST_F(SaveImage, WithoutIDListOutputsAreNamedByTheirFilesAndNoSourceIsReplaced)
{
    const QByteArray original = Bytes(QStringLiteral("a.jpg"));
    Frame2->UpDown1->SetPosition(100);
    const auto files = Sources(AllFiles);
    Frame2->ConvertFiles(nullptr, files.get());
    EXPECT_EQ(Bytes(QStringLiteral("a.jpg")), original);
    ExpectIndex({{QStringLiteral("big"), QStringLiteral("big.jpg"), 100, 50},
                 {QStringLiteral("tall"), QStringLiteral("tall.jpg"), 50, 100},
                 {QStringLiteral("a"), QStringLiteral("as.jpg"), 100, 100},
                 {QStringLiteral("x&y\"z"), QStringLiteral("x&y\"z.jpg"), 100, 100},
                 {QStringLiteral("café"), QStringLiteral("café.jpg"), 100, 50}});

    // a second run replaces its earlier outputs
    Frame2->UpDown1->SetPosition(0);
    const auto again = Sources({QStringLiteral("a.jpg")});
    Frame2->ConvertFiles(nullptr, again.get());
    EXPECT_FALSE(QFileInfo::exists(System(QStringLiteral("ass.jpg"))));
    EXPECT_EQ(Bytes(QStringLiteral("a.jpg")), original);
    ExpectIndex({{QStringLiteral("a"), QStringLiteral("as.jpg"), 30, 30}});
}

TEST_F(SaveImage, WithIDListOutputsTakeTheIDsAndStillReplaceNoSource)
{
    // K1.jpg is named by its own ID
    Write(QStringLiteral("K1.jpg"), 30, 30, "JPG");
    const QByteArray original = Bytes(QStringLiteral("K1.jpg"));
    auto ini = std::make_unique<vcl::TMemIniFile>();
    ini->SetStrings(QStringList{QStringLiteral("[m]"), QStringLiteral("big=B01"), QStringLiteral("K1=K1")});
    TImageIDList ids(std::move(ini));
    const auto files = Sources({QStringLiteral("big.bmp"), QStringLiteral("K1.jpg"), QStringLiteral("tall.png")});
    Frame2->ConvertFiles(&ids, files.get());
    EXPECT_EQ(Bytes(QStringLiteral("K1.jpg")), original);
    EXPECT_FALSE(QFileInfo::exists(System(QStringLiteral(".jpg"))));
    // size 0: each its own size, a picture that is no JPEG rendered as it is
    ExpectIndex({{QStringLiteral("B01"), QStringLiteral("B01.jpg"), 400, 200},
                 {QStringLiteral("K1"), QStringLiteral("K1s.jpg"), 30, 30},
                 {QStringLiteral("tall"), QStringLiteral("tall.jpg"), 20, 40}});
}

TEST_F(SaveImage, AFailedConversionWritesNoIndex)
{
    QFile bad(System(QStringLiteral("bad.bmp")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    const auto files = Sources({QStringLiteral("big.bmp"), QStringLiteral("bad.bmp"), QStringLiteral("tall.png")});
    EXPECT_ANY_THROW(Frame2->ConvertFiles(nullptr, files.get()));
    // what was written stays
    EXPECT_TRUE(QFileInfo::exists(System(QStringLiteral("big.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(System(QStringLiteral("tall.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(System(QStringLiteral("00.html"))));
}
