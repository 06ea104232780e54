#pragma once

#include "Application/MetadataFields.h"
#include "Platform/PropertyList/Value.h"

#include <QDialog>

#include <array>
#include <optional>

class QLineEdit;

// The metadata dialog: twenty text fields (named after their outlets) and the OK and Cancel buttons,
// whose tags end the modal run. It shows a dictionary and gives back what the fields hold; where the
// result goes is the document code's business.
class ZTMetadataWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kOKTag = 1;
    static constexpr int kCancelTag = 0;

    explicit ZTMetadataWindow(QWidget* parent = nullptr);

    void FillMetadataWindowWith(const Dict& metadata);
    Dict GetMetadataFromWindow() const;
    // The buttons' action: ends the modal run with the sender's tag as its result.
    void ApplyMetadata(int tag);

    // Runs the dialog modally on `shown`; the fields' dictionary when it ended with a non-zero result.
    static std::optional<Dict> run(const Dict& shown, QWidget* parent);

private:
    std::array<QLineEdit*, MetadataFields::kCount> mFields{};
};
