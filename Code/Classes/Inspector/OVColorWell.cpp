/*
 * Builds a colour well inside its own row widget and, for the three light colours, four components
 * that hold the percentages. Values are set on the components first; RefreshColorWell then reads
 * all four and sets the well's colour. Enabling and the key-frame mark are kept once, on the well,
 * whichever component asks.
 */
#include "Inspector/OVColorWell.h"

#include "Inspector/OVSlider.h"
#include "Objects/InspectorTag.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>

namespace Tag = InspectorTag;

OVColorWell::OVColorWell(int tag, bool keyFrameButton, QWidget* parent)
    : StaticLightColorWell(tag), mRow(new QWidget(parent))
{
    auto* layout = new QHBoxLayout(mRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (keyFrameButton) {
        mKeyFrame = new QToolButton(mRow);
        mKeyFrame->setFixedSize(14, 14);
        mKeyFrame->setProperty("tag", tag);
        mKeyFrame->setToolTip(tr("Add or remove a key frame of the colour"));
        OVSlider::showKeyFrameState(*mKeyFrame, false);
        connect(mKeyFrame, &QToolButton::clicked, this,
                [this, tag] { Q_EMIT keyFrameClicked(tag, QGuiApplication::queryKeyboardModifiers()); });
        layout->addWidget(mKeyFrame);
    }
    // The layout makes the well a child of mRow, so deleting the row deletes the well too.
    layout->addWidget(this);
    layout->addStretch(1);
    if (!hasComponents(tag))
        return;
    for (int i = 0; i < 4; ++i) {
        // The order red, green, blue, alpha follows the tag: the diffuse well, 38, gets components
        // 38, 39, 40 and 41.
        mComponents[size_t(i)] = std::make_unique<OVColorWellComponent>(*this, tag + i);
        mComponentList.push_back(mComponents[size_t(i)].get());
    }
}

OVColorWell::~OVColorWell() = default;

bool OVColorWell::hasComponents(int tag)
{
    return tag == Tag::kLightAmbientRed || tag == Tag::kLightDiffuseRed || tag == Tag::kLightSpecularRed;
}

OVColorWellComponent* OVColorWell::component(int tag) const
{
    for (OVColorWellComponent* component : mComponentList) {
        if (component->tag() == tag)
            return component;
    }
    return nullptr;
}

void OVColorWell::RefreshColorWell()
{
    // The list holds either four components or none, so a plain well keeps its colour here.
    if (mComponentList.size() != 4)
        return;
    setColor({mComponentList[0]->floatValue() * 0.01f, mComponentList[1]->floatValue() * 0.01f,
              mComponentList[2]->floatValue() * 0.01f, mComponentList[3]->floatValue() * 0.01f});
}

void OVColorWell::setWellEnabled(bool enabled)
{
    setEnabled(enabled);
    if (mKeyFrame)
        mKeyFrame->setEnabled(enabled);
}

void OVColorWell::SetKeyFrameButtonState(bool on)
{
    if (!mKeyFrame || on == mKeyFrameState)
        return;
    mKeyFrameState = on;
    OVSlider::showKeyFrameState(*mKeyFrame, on);
}
