/*
 * Lays out a form as a template for a customised open dialog. The constructor creates the dialog
 * component, then AddPlaceHolder adds one shape per dialog part and stores it in the dialog's slot
 * list. The dialog has to exist before the first placeholder, because every shape is handed to it
 * at once.
 */
#include "controls/FSelectDir.h"

#include "platform/graphics/FontSubstitution.h"

VCL_DEFINE_CLASS(TfrmSelectDir, "TfrmSelectDir")

TfrmSelectDir::TfrmSelectDir(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSelectDir"));
    SetCaption(QStringLiteral("frmSelectDir"));
    resize(507, 256);
    // The face name goes through the font substitution, and the size is in pixels, so the text
    // keeps its proportion to the pixel bounds below.
    QFont font(vcl::FamilyOfFace(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);
    setFont(font);

    CustomOpenDialog1 = new TCustomOpenDialog(this);
    CustomOpenDialog1->SetName(QStringLiteral("CustomOpenDialog1"));
    CustomOpenDialog1->SetFileName(QStringLiteral("ttt"));
    CustomOpenDialog1->SetFilter(QStringLiteral("*.*|*.*"));
    CustomOpenDialog1->SetTitle(QStringLiteral("パスの選択"));
    // The Help button shows.
    CustomOpenDialog1->SetOptions(CustomOpenDialog1->Options() + vcl::TOpenOptions{vcl::TOpenOption::ofShowHelp});

    // Bounds are left, top, width and height in the form's own pixels: the OK button starts at 397
    // and is 88 wide, so it ends at 485 of 507.
    phLabelLocation1 = AddPlaceHolder(QStringLiteral("phLabelLocation1"), odpLabelLocation, {12, 8, 98, 14}, true);
    phLabelName1 = AddPlaceHolder(QStringLiteral("phLabelName1"), odpLabelName, {12, 171, 100, 14}, false);
    phLabelKind1 = AddPlaceHolder(QStringLiteral("phLabelKind1"), odpLabelKind, {12, 195, 95, 14}, false);
    phListFile1 = AddPlaceHolder(QStringLiteral("phListFile1"), odpListFile, {7, 33, 485, 128}, true);
    phComboLocation1 = AddPlaceHolder(QStringLiteral("phComboLocation1"), odpComboLocation, {114, 5, 219, 22}, true);
    phComboKind1 = AddPlaceHolder(QStringLiteral("phComboKind1"), odpComboKind, {116, 192, 268, 20}, false);
    phEditName1 = AddPlaceHolder(QStringLiteral("phEditName1"), odpEditName, {116, 168, 268, 18}, false);
    phButtonOk1 = AddPlaceHolder(QStringLiteral("phButtonOk1"), odpButtonOK, {397, 168, 88, 21}, true);
    phButtonCancel1 = AddPlaceHolder(QStringLiteral("phButtonCancel1"), odpButtonCancel, {397, 194, 88, 21}, true);
    phButtonHelp1 = AddPlaceHolder(QStringLiteral("phButtonHelp1"), odpButtonHelp, {397, 221, 88, 21}, true);
    phCheckReadOnly1 = AddPlaceHolder(QStringLiteral("phCheckReadOnly1"), odpCheckReadOnly, {114, 221, 236, 15}, true);
    phToolBar1 = AddPlaceHolder(QStringLiteral("phToolBar1"), odpToolBar, {338, 3, 151, 26}, true);
}

vcl::TShape* TfrmSelectDir::AddPlaceHolder(const QString& name, int slot, const QRect& bounds, bool visible)
{
    auto* shape = new vcl::TShape(this);
    shape->SetName(name);
    shape->setParent(this);
    shape->setGeometry(bounds);
    // setParent leaves a widget hidden, so the visibility has to be set after it.
    shape->setVisible(visible);
    CustomOpenDialog1->PlaceHolders()->SetSlot(slot, shape);
    return shape;
}
