/*
 * Lays out one row of face settings and keeps it in step with the object: a header with box,
 * colour and name, two texture wells, and three sliders beside them. showFace() fills everything
 * and finishes with showThumbnails(); showMapOn() and showColor() change one part without reading
 * the object. Clicks on the box and chosen colours leave as signals carrying the row number, while
 * sliders and wells report straight to the owner and host given at construction.
 */
#include "Inspector/OVTextureRowController.h"

#include "Inspector/OVSlider.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Text/VisibleText.h"
#include "Stage/StaticLightColorWell.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace Tag = InspectorTag;

namespace {

struct ControlTitle
{
    int tag;
    const char* title;
};

// The order here is the order of the sliders in the grid. The constructor reads one entry for each
// element of mControls, so the two must keep the same length, three.
constexpr ControlTitle kControls[] = {
    {Tag::kReflection, "Reflection"}, {Tag::kSpecular, "Specular"}, {Tag::kShininess, "Shininess"}};

} // namespace

OVTextureRowController::OVTextureRowController(int row, ValueControlOwner& owner, TextureWellHost& wells,
                                               QWidget* parent)
    : QWidget(parent), mRow(row), mOn(new QCheckBox(this)), mColor(new StaticLightColorWell(row, this)),
      mName(new QLabel(this))
{
    setObjectName(QString("surfaceRow%1").arg(row));
    mOn->setToolTip(tr("Show the face's textures"));
    mOn->setFocusPolicy(Qt::NoFocus);
    mColor->setFixedSize(28, 18);
    mColor->setToolTip(tr("Colour of the face"));
    // Face names come from model files: one that looks like markup must not load what it names.
    mName->setTextFormat(Qt::PlainText);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 3, 4, 3);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    auto* header = new QHBoxLayout;
    header->addWidget(mOn);
    header->addWidget(mColor);
    header->addWidget(mName, 1);
    grid->addLayout(header, 0, 0, 1, 2);
    for (size_t i = 0; i < mWells.size(); ++i) {
        mWells[i] = new OVSurfaceTextureImageView(row, int(i), wells, this);
        // Both wells start in grid row 1 and span three rows, beside the sliders, which take rows
        // 1 to 3 of column 2.
        grid->addWidget(mWells[i], 1, int(i), 3, 1, Qt::AlignTop);
    }
    for (size_t i = 0; i < mControls.size(); ++i) {
        OVSlider::Config config;
        config.tag = kControls[i].tag;
        config.title = tr(kControls[i].title);
        config.owner = &owner;
        config.narrow = true;
        mControls[i] = new OVSlider(config, this);
        mControls[i]->setFaceRow(row);
        grid->addWidget(mControls[i]->row(), int(i) + 1, 2);
    }
    grid->setColumnStretch(2, 1);
    connect(mOn, &QCheckBox::clicked, this, [this] { Q_EMIT mapOnClicked(mRow); });
    connect(mColor, &StaticLightColorWell::colorChosen, this,
            [this](int, const RGBAColor& color) { Q_EMIT colorChosen(mRow, color); });
}

OVSlider* OVTextureRowController::control(int tag) const
{
    // A tag that has no slider in this row gives null.
    for (OVSlider* slider : mControls) {
        if (slider->tag() == tag)
            return slider;
    }
    return nullptr;
}

void OVTextureRowController::showFace(const ZTGLObject& object, bool editable)
{
    mOn->setEnabled(editable && object.CanMapFace(mRow));
    showMapOn(object.GetMapOnFromFace(mRow));
    // Colour and sliders follow editable alone, while the box and the wells also need
    // CanMapFace(): a face that cannot be mapped can still be coloured.
    mColor->setEnabled(editable);
    showColor(object.GetColorFromFace(mRow));
    mName->setText(VisibleText::name(object.GetSurfaceName(mRow)));
    for (OVSlider* slider : mControls) {
        slider->setControlEnabled(editable);
        slider->setFloatValue(object.GetSurfaceParameterOfFace(slider->tag(), mRow));
    }
    for (OVSurfaceTextureImageView* well : mWells)
        well->setEnabled(editable && object.CanMapFace(mRow));
    showThumbnails(object);
}

bool OVTextureRowController::showThumbnails(const ZTGLObject& object)
{
    bool waiting = false;
    // The loop runs to its end even after a waiting unit is found, so that both wells get their
    // current picture.
    for (OVSurfaceTextureImageView* well : mWells) {
        const QImage thumbnail = object.GetTextureThumbnailOfFace(mRow, well->texIndex());
        well->showThumbnail(thumbnail);
        waiting |= thumbnail.isNull() && !object.GetPathNameOfFaceOfTexture(mRow, well->texIndex()).isEmpty();
    }
    return waiting;
}

void OVTextureRowController::showMapOn(bool on)
{
    mOn->setChecked(on);
}

void OVTextureRowController::showColor(const RGBAColor& color)
{
    mColor->setColor(color);
}
