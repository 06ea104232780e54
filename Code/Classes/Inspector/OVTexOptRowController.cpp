/*
 * Builds one table row for a face and fills it from the object: the on/off box, the face's name
 * and one well for each of kWellCount units. showFace() sets the whole row and ends in
 * showThumbnails(), which can also be called alone while pictures are still missing. The row edits
 * nothing itself: a click on the box leaves as mapOnClicked with the row number, and the wells
 * deal with the host passed to the constructor.
 */
#include "Inspector/OVTexOptRowController.h"

#include "Inspector/OVSurfaceTextureImageView.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Text/VisibleText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

OVTexOptRowController::OVTexOptRowController(int row, TextureWellHost& wells, QWidget* parent)
    : QWidget(parent), mRow(row), mOn(new QCheckBox(this)), mName(new QLabel(this))
{
    setObjectName(QString("textureOptionsRow%1").arg(row));
    mOn->setFocusPolicy(Qt::NoFocus);
    mOn->setToolTip(tr("Show the face's textures"));
    mName->setMinimumWidth(90);
    // Face names come from model files: one that looks like markup must not load what it names.
    mName->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(mOn);
    layout->addWidget(mName, 1);
    for (int unit = 0; unit < kWellCount; ++unit) {
        auto* well = new OVSurfaceTextureImageView(row, unit, wells, this);
        well->setToolTip(tr("Texture unit %1").arg(unit));
        // Units the renderer does not offer are never shown.
        const bool offered = unit < gMaxTextureUnits;
        well->setVisible(offered);
        well->setEnabled(offered);
        layout->addWidget(well);
        mWells[size_t(unit)] = well;
    }
    connect(mOn, &QCheckBox::clicked, this, [this] { Q_EMIT mapOnClicked(mRow); });
}

OVSurfaceTextureImageView* OVTexOptRowController::well(int unit) const
{
    return unit >= 0 && unit < kWellCount ? mWells[size_t(unit)] : nullptr;
}

void OVTexOptRowController::showFace(const ZTGLObject& object, bool editable)
{
    mOn->setEnabled(editable && object.CanMapFace(mRow));
    // Filling the box cannot start an edit, because setChecked() does not emit clicked, the signal
    // the row listens to.
    mOn->setChecked(object.GetMapOnFromFace(mRow));
    mName->setText(VisibleText::name(object.GetSurfaceName(mRow)));
    // Wells past gMaxTextureUnits keep the disabled state the constructor gave them.
    for (OVSurfaceTextureImageView* well : mWells) {
        if (well->texIndex() < gMaxTextureUnits)
            well->setEnabled(editable && object.CanMapFace(mRow));
    }
    showThumbnails(object);
}

bool OVTexOptRowController::showThumbnails(const ZTGLObject& object)
{
    bool waiting = false;
    for (OVSurfaceTextureImageView* well : mWells) {
        const int unit = well->texIndex();
        // The object may have fewer units than the row has wells; the rest are passed over and do
        // not count as waiting.
        if (unit >= object.maxTextureUnits())
            continue;
        const QImage thumbnail = object.GetTextureThumbnailOfFace(mRow, unit);
        well->showThumbnail(thumbnail);
        waiting |= thumbnail.isNull() && !object.GetPathNameOfFaceOfTexture(mRow, unit).isEmpty();
    }
    return waiting;
}
