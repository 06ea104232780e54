#pragma once

// What sprites tell the inspector. The inspector installs its own implementation; until then (and in
// tests) every notice is ignored.
class InspectorHooks
{
public:
    virtual ~InspectorHooks() = default;

    static InspectorHooks& current();
    // Installs hooks that outlive their use; nullptr goes back to the defaults.
    static void install(InspectorHooks* hooks);

    // Shows a timing value (frames) in the field of tag 1101 start, 1102 end or 1103 duration.
    virtual void SetTimingFieldTo(int /*tag*/, float /*frames*/) {}
    // A face's picture or movie was deleted: no image well keeps the focus (-1), and editing ends.
    virtual void SelectImageField(int /*face*/) {}
    virtual void EndEditing() {}
};
