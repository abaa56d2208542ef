/*
 * Runs one frameless form as splash, about box or credits roll, with FMode choosing how its shared
 * handlers behave. Timer ticks, clicks and keys on the splash merely set FCloseRequested; the idle
 * handler then closes the form, and FormClose gives the main form back its input. The other modes
 * close at once on a click or key. The mode has to be set before the form is shown, because
 * FormShow takes a stopped timer as the sign of the about box.
 */
#include "controls/FAbout.h"

#include "controls/FormParts.h"
#include "controls/StaffRoll.h"
#include "controls/UImageEx.h"

#include "imaging/UGREffector.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "foundation/UAppFrame.h"
#include "foundation/UGlobalNotify.h"
#include "foundation/USupportUtil.h"

#include "platform/pictures/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {

// Milliseconds. The timer starts with this interval in mode 2 as well, so the about image stands
// for four seconds before the roll begins.
constexpr int SplashInterval = 4000;
constexpr int RollInterval = 100;

const char* const Credits[] = {
    "$(AppName)",
    "Version $(LongVer)",
    "",
    "このプログラムは次のフリーソフトウェアを",
    "使用しています",
    "",
    "Qt 6",
    "GNU Lesser General Public License v3",
    "",
    "zlib",
    "zlib License",
    "",
    "libjpeg-turbo",
    "IJG License / BSD 3-Clause License",
    "",
    "libpng",
    "libpng License",
    "",
    "HarfBuzz",
    "MIT License",
    "",
    "FreeType",
    "FreeType License",
    "",
    "Fontconfig",
    "MIT License",
    "",
    "ICU",
    "Unicode License",
    "",
    "PCRE2",
    "BSD 3-Clause License",
    "",
    "double-conversion",
    "BSD 3-Clause License",
    "",
    "GLib",
    "GNU Lesser General Public License v2.1",
    "",
    "IPAフォント",
    "IPA Font License v1.0",
};

// The form of a name among the screen's forms, or null.
vcl::TCustomForm* FindScreenForm(const QString& name)
{
    if (!vcl::Screen)
        return nullptr;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
        if (vcl::Screen->Forms(i)->Name() == name)
            return vcl::Screen->Forms(i);
    return nullptr;
}

} // namespace

QStringList CreditLines()
{
    QStringList lines;
    // Macros such as $(LongVer) are replaced here, so the roll is filled with finished text.
    for (const char* line : Credits)
        lines << ExpandMacroString(QString::fromUtf8(line));
    return lines;
}

VCL_DEFINE_CLASS(TfrmAbout, "TfrmAbout")

TfrmAbout::TfrmAbout(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmAbout"));
    // A dialog without a caption bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(400, 250);
    SetPosition(vcl::TPosition::poOwnerFormCenter);
    SetDialogFont(this);

    mipAbout = new TMatrixImagePack(this);
    mipAbout->SetName(QStringLiteral("mipAbout"));
    mipAbout->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    mipAbout->ImageLoader()->SetResType(QStringLiteral("CBM"));
    mipAbout->ImageLoader()->SetResName(QStringLiteral("ABOUTIMAGE"));

    ImageEx1 = new TImageEx(this);
    ImageEx1->SetName(QStringLiteral("ImageEx1"));
    ImageEx1->setParent(this);
    ImageEx1->setGeometry(0, 0, 400, 250);
    ImageEx1->Brush()->SetColor(vcl::clWhite);
    // Clicks pass to the form; a disabled widget would grey the version label on it.
    ImageEx1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageEx1->SetAutoSize(true);
    ImageEx1->SetImagePack(mipAbout);
    ImageEx1->SetImageIndex(0);

    StaffRoll1 = new TStaffRoll(this);
    StaffRoll1->SetName(QStringLiteral("StaffRoll1"));
    StaffRoll1->setParent(ImageEx1);
    StaffRoll1->setGeometry(64, 0, 273, 250);
    StaffRoll1->Font()->SetName(QStringLiteral("ＭＳ Ｐゴシック"));
    StaffRoll1->Font()->SetHeight(-12);
    StaffRoll1->Font()->SetColor(vcl::clWhite);
    StaffRoll1->Font()->SetStyle({vcl::TFontStyle::fsBold});
    StaffRoll1->SetAlignment(vcl::TAlignment::taCenter);
    StaffRoll1->SetRepeating(true);
    StaffRoll1->hide();
    const QStringList credits = CreditLines();
    for (const QString& line : credits)
        StaffRoll1->StaffText()->Add(line);
    StaffRoll1->OnClick = [this](vcl::TObject* sender) { FormClick(sender); };

    lblVersion = new vcl::TLabel(this);
    lblVersion->SetName(QStringLiteral("lblVersion"));
    lblVersion->setParent(ImageEx1);
    lblVersion->move(9, 6);
    lblVersion->SetCaption(QStringLiteral("$(LongVer)"));
    lblVersion->Font()->SetColor(vcl::clBlack);
    lblVersion->SetTransparent(true);
    lblVersion->hide();

    Timer1 = new vcl::TTimer(this);
    Timer1->SetName(QStringLiteral("Timer1"));
    // Stays off until SetMode chooses a mode other than 1. A form whose mode is never set is
    // therefore an about box.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(SplashInterval);
    Timer1->OnTimer = [this](vcl::TObject*) { Timer1Timer(); };

    GlobalNotify1 = new TGlobalNotify(this);
    GlobalNotify1->SetName(QStringLiteral("GlobalNotify1"));
    GlobalNotify1->OnIdle = [this](vcl::TObject* sender) { GlobalNotify1Idle(sender); };
    GlobalNotify1->OnActiveFormChange = [this](vcl::TObject* sender) { GlobalNotify1ActiveFormChange(sender); };

    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
}

void TfrmAbout::SetMode(int value)
{
    // FMode starts as 1, so setting 1 on a new form changes nothing and leaves the timer off.
    // Going back to 1 from another mode does not stop the timer here; its next tick does.
    if (value == FMode)
        return;
    FMode = value;
    if (FMode != 1)
        Timer1->SetEnabled(true);
}

void TfrmAbout::FormShow(vcl::TObject*)
{
    // An owner that is no form, or none at all, leaves the window without a transient parent.
    if (auto* ownerForm = dynamic_cast<vcl::TCustomForm*>(Owner()))
        StayAbove(ownerForm);
    // A stopped timer means the about box, the one mode that shows the version label.
    if (!Timer1->Enabled()) {
        ExpandComponentMacros(lblVersion);
        lblVersion->show();
    }
    ExpandComponentMacros(this);
}

// Frees the form in all modes and stops the timer. The rest is the splash's handover, in a fixed
// order: the form change handler goes first, since it would disable the main form again as soon as
// the active form changes, then the main form is enabled, and its start-up button is clicked last.
void TfrmAbout::FormClose(vcl::TObject*, vcl::TCloseAction& action)
{
    action = vcl::TCloseAction::caFree;
    Timer1->SetEnabled(false);
    if (FMode != 0)
        return;
    GlobalNotify1->OnActiveFormChange = nullptr;
    vcl::TCustomForm* mainForm = vcl::Application ? vcl::Application->MainForm() : nullptr;
    if (!mainForm)
        return;
    mainForm->setEnabled(true);
    if (vcl::TComponent* button = mainForm->FindComponent(u"btnStartupFinished"))
        SimulateClick(button);
}

void TfrmAbout::FormClick(vcl::TObject*)
{
    // The splash is left open here; GlobalNotify1Idle closes it once the application is idle.
    if (FMode == 0)
        FCloseRequested = true;
    else
        Close();
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FormClick(this);
    vcl::TForm::mouseReleaseEvent(event);
}

// Any key counts as a click, even a modifier alone. The event is accepted and not handed to the
// base class.
void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    FormClick(this);
    event->accept();
}

// The splash needs a single tick. In mode 2 the first tick starts the roll and shortens the
// interval, and the following ones move it a step each. The default case stops a timer still
// running after a change to the about box.
void TfrmAbout::Timer1Timer()
{
    switch (FMode) {
    case 0:
        FCloseRequested = true;
        Timer1->SetEnabled(false);
        break;
    case 2:
        if (FRollStarted)
            StaffRoll1->Step();
        else
            StartRoll();
        break;
    default:
        Timer1->SetEnabled(false);
        break;
    }
}

// Replaces the image in mipAbout, which ImageEx1 displays, by a darker copy so that the white
// credits stand out. The change is made to the pack itself, so a second run would darken it
// further; FRollStarted, set first, keeps Timer1Timer from calling this again. Source and Dest
// point to local bitmaps, which is why the effect is executed and its result assigned before the
// method ends.
void TfrmAbout::StartRoll()
{
    FRollStarted = true;
    vcl::TPicture picture;
    mipAbout->GetImage(picture, 0);
    vcl::TBitmap image;
    image.Assign(picture.Graphic());
    image.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    vcl::TBitmap darkened;
    TGREffectBrightnessContrast effect;
    effect.Source = &image;
    effect.Dest = &darkened;
    effect.Rect = vcl::TRect{0, 0, image.Width(), image.Height()};
    effect.Brightness = -50;
    effect.Contrast = 0;
    effect.Execute();
    mipAbout->Image()->Assign(&darkened);
    StaffRoll1->show();
    Timer1->SetInterval(RollInterval);
}

void TfrmAbout::GlobalNotify1Idle(vcl::TObject*)
{
    if (!FCloseRequested)
        return;
    // Idle moments keep coming, so the handler is removed first and Close is not called a second
    // time.
    GlobalNotify1->OnIdle = nullptr;
    Close();
}

// While the splash is up, each change of the active form puts it back on top. It prefers frmMain
// and falls back on frmStartupSelect. With neither of them there, or with the splash itself not
// among the screen's forms, nothing is disabled.
void TfrmAbout::GlobalNotify1ActiveFormChange(vcl::TObject*)
{
    if (FMode != 0)
        return;
    vcl::TCustomForm* mainForm = FindScreenForm(QStringLiteral("frmMain"));
    if (!mainForm)
        mainForm = FindScreenForm(QStringLiteral("frmStartupSelect"));
    if (!mainForm || !FindScreenForm(Name()))
        return;
    mainForm->setEnabled(false);
    StayAbove(mainForm);
    raise();
    update();
}

void TfrmAbout::StayAbove(vcl::TCustomForm* form)
{
    // Asking for winId makes Qt create the native window. Without that, windowHandle may still be
    // null and there would be nothing to set the parent on.
    form->winId(); // both windows exist
    winId();
    windowHandle()->setTransientParent(form->windowHandle());
}
