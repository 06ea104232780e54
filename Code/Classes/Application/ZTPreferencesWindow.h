#pragma once

#include "Application/PreferencesWindowSettings.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// The Preferences window: a thin face over PreferencesWindowSettings. OK keeps the changes, Cancel,
// Escape and the close box drop them; the colour and the line width show on the stage while it is open.
class ZTPreferencesWindow : public QDialog
{
    Q_OBJECT

public:
    ZTPreferencesWindow(PreferencesWindowSettings& settings, QWidget* parent = nullptr);

    // Loads the controls from the preferences, then shows the window and makes it active.
    void OpenPreferencesWindow();

    // The colour well's choice; public so that the well's colour dialog and tests reach it alike.
    void ChooseSelectionColor(const QColor& color);

    void accept() override;
    void reject() override;

private:
    QWidget* buildGeneralBox();
    QWidget* buildImportExportBox();
    QWidget* buildUpdatesBox();
    // Controls carry their outlet names, for accessibility tools and tests.
    void nameControls();
    void loadControls(const PreferencesWindowSettings::Values& values);
    PreferencesWindowSettings::Values controlValues() const;
    void showSelectionColor(const QColor& color);
    void pickSelectionColor();

    PreferencesWindowSettings& mSettings;
    PreferencesWindowSettings::Values mShownValues;
    QColor mSelectionColor;

    QCheckBox* genScrollSpriteDuringPlaybackCheckBox;
    QButtonGroup* genSpritesRulerUnits;
    QPushButton* genSelectionColorWell;
    QDoubleSpinBox* genWireframeLineWidth;
    QButtonGroup* oImpFileModeCheckBox;
    QCheckBox* oExpSave2DTextAsImageCheckBox;
    QCheckBox* oExpSaveQuickLookPreview;
    QComboBox* updatesFrequencyCheckPopUp;
    QLabel* updatesLastCheckDateField;
};
