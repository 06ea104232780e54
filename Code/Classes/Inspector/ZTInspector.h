#pragma once

#include "Animation/InspectorHooks.h"
#include "Inspector/CameraLightCommands.h"
#include "Inspector/InspectorValueControls.h"
#include "Inspector/SpriteLinkCommands.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class AlignmentPane;
class ChartPane;
class Dict;
class GeometryPane;
class ObjectOptionsPane;
class PathPane;
class TextObjectsPane;
class ScriptPane;
class StagePane;
class SurfacesPane;
class OVTexturesOptions;
class OVColorWellComponent;
class InspectorWindow;
class OVSlider;
class QToolButton;
class ZTStaticLights;

// The inspector: one window of nine panes that mirrors the selected sprite (gSpritesSelectedSprite) at the
// current frame and writes every edited value back into the selection. It answers the model's inspector
// hooks (selection shown, per-frame values, timing fields), owns the value controls' edits, and carries
// the geometry pane's commands: key frames, proportion locks, show-point toggles and timing fields.
// One instance, `inspectorManagerObj`.
class ZTInspector : public QObject, public InspectorHooks
{
    Q_OBJECT

public:
    static constexpr int kPaneCount = 9;
    enum Pane
    {
        kStagePane = 0,
        kGeometryPane = 1,
        kSurfacesPane = 2,
        kParametersPane = 3,
        kAlignmentPane = 4,
        kStaticLightsPane = 5,
        kScriptPane = 6,
        kLibraryPane = 7,
        kBrowserPane = 8
    };

    // `preferences` is the PreferencesDict; it outlives the inspector.
    explicit ZTInspector(Dict* preferences, QObject* parent = nullptr);
    ~ZTInspector() override;

    InspectorWindow& window() const { return *mWindow; }
    GeometryPane& geometryPane() const { return *mGeometry; }
    StagePane& stagePane() const { return *mStage; }
    ObjectOptionsPane& objectOptionsPane() const { return *mOptions; }
    TextObjectsPane& textObjectsPane() const { return *mTexts; }
    AlignmentPane& alignmentPane() const { return *mAlignment; }
    ScriptPane& scriptPane() const { return *mScript; }
    ChartPane& chartPane() const { return *mChart; }
    PathPane& pathPane() const { return *mPath; }
    SurfacesPane& surfacesPane() const { return *mSurfaces; }
    OVTexturesOptions& textureOptions() const { return *mTextureOptions; }
    InspectorValueControls& valueControls() { return mValueControls; }
    const CameraLightCommands& cameraLightCommands() const { return mCameraLight; }
    const SpriteLinkCommands& linkCommands() const { return mLinks; }

    // ---- Start-up, window and panes ----

    void InitVariables(const Dict& preferences);
    void OpenInspectorWindow();
    // The static lights pane edits these lights (the program's, which outlive the inspector's window).
    void setStaticLights(ZTStaticLights& lights);
    // The inspector in front, showing the static lights.
    void OpenStaticLightsPane();
    void CloseInspectorWindow();
    void SelectTabViewWithTag(int pane);
    int SelectedTabViewTag() const;
    void SetTabViewEnabled(bool enabled);
    void SetInspectorDetachedWindowsPrefs(const Dict& preferences);
    std::vector<int> GetInspectorDetachedWindowsPrefs() const;
    void writePreferences(Dict& preferences) const;

    // ---- The selection ----

    void CollectsParameterSliders();
    // The Tab key's order through the geometry pane's fields.
    void SetKFNextKeyView();
    OVSlider* parameterControl(int parameter) const;
    // The component of a light colour well standing for a colour parameter (34-45), else null.
    OVColorWellComponent* colorComponent(int parameter) const;
    void EnableOutlets() override;
    void ActiveParameterOutlets_UpdateToCurrentTime() override;
    void ActiveParameterOutlets_SetEnabled(bool inside);
    void ActiveParameterOutlets_UpdateValues() override;
    void ActiveKeyFrameIndicators_UpdateState();
    void ActiveKeyFrameIndicators_SetStateToOff();
    void AllParameterOutlets_Disable();
    void AllKeyFrameIndicators_SetStateToOff();
    void SetCurrentValueToParameterOutletWithTag(int tag) override;
    bool IsKeyFrameOnNow(int parameter) const override;
    void SetSpriteAreaInfo();
    void UpdateSpriteNameAfterRenameSprite();
    void SetSpriteNameInInspector(const QString& name) override;
    void AbandonValueEdit() override { mValueControls.abandonEdit(); }
    // Coalesced: the rows are shown again once the model is done, after the notices of one edit.
    void SpriteLinksChanged() override;
    void OpenScriptPane() override;

    // ---- Geometry and timing commands ----

    void ChooseToggleShowPoints(int tag);
    void ChooseLockSize(int tag);
    void SetLockSizeIcons(const Dict& preferences);
    void SetTimingFieldTo(int tag, float frames) override;
    void UpdateTimingFields();
    void AddKeyFrame(int tag, Qt::KeyboardModifiers modifiers) override;

    // ---- The stage pane, from elsewhere ----

    // Not while the user types into the duration field.
    void SetAnimationDurationField(int frames) override;
    void SetMeasurementUnits(const QString& unit) override;
    void ShowStageSettings() override;
    void MediaOptionsOpenWindow() override;

    // ---- Fields the value writer shows ----

    void SetCameraDistanceField(float distance) override;
    void SetCameraViewportField(int tag, float pixels) override;
    void SetPointSliderTo(int tag, float value) override;
    void ShowPathNodeSelection(const ZTGLObject* path) override;

    // ---- The surfaces table ----

    std::vector<int> selectedSurfaceRows() const override;
    void SetSurfaceRowValue(int face, int tag, float value) override;
    void SelectSurfaceRows(int first, int count) override;
    // A face picked on the stage: its row (Shift toggles it), or its image or movie well focused.
    void SelectSurfaceRow(int face, bool shift);
    void SelectImageField(int face) override;
    void SelectMovieField(int face);

    static bool secondsUnit();

private:
    SizeLocks sizeLocks() const;
    bool preference(const char* key, bool missing) const;
    void setPreference(const char* key, bool value);
    void showLockIcon(int tag, bool locked);
    QToolButton* lockButton(int tag) const;
    void showPointIcon(int tag, bool on);
    std::vector<OVSlider*> groupControls(int firstAxis) const;
    std::vector<OVSlider*> cameraFields() const;
    void enableCameraFields();
    void showCameraSettings();
    void showLightSettings();
    void showLinks();
    bool handleStageTag(int tag, double value);
    void initStageSettings(const Dict& preferences);
    void showCameraDistance(float value, bool ortho);
    void enableParameter(int parameter, bool enabled);
    void showParameterKeyFrame(int parameter, bool on);

    Dict* mPreferences;
    InspectorValueControls mValueControls;
    CameraLightCommands mCameraLight;
    SpriteLinkCommands mLinks;
    InspectorWindow* mWindow;
    GeometryPane* mGeometry;
    StagePane* mStage;
    ObjectOptionsPane* mOptions;
    TextObjectsPane* mTexts;
    AlignmentPane* mAlignment;
    ScriptPane* mScript;
    ChartPane* mChart;
    PathPane* mPath;
    SurfacesPane* mSurfaces;
    std::unique_ptr<OVTexturesOptions> mTextureOptions;
    std::array<OVSlider*, 76> mParameterControls{};
    std::array<unsigned char, 76> gParametersFlags{};
    std::vector<int> gParametersActive;
    int gMarkerFallsWithinSprite = -1;
    bool gOneKeyFrameIndicatorIsOn = false;
    bool gSelectedSpriteIsCamera = false;
    bool mLinksRefreshPending = false;
};

// The inspector of the running program; none before the application made it.
extern ZTInspector* inspectorManagerObj;
// The kind of the sprite the inspector shows, -1 for none.
extern int gInspectorSpriteKind;
