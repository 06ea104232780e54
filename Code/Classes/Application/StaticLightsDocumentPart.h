/*
 * Adapts a ZTStaticLights object to the DocumentStaticLights interface, so that code holding the
 * interface needs no knowledge of the controller's class.
 */
#pragma once

#include "Application/DocumentStaticLights.h"

class ZTStaticLights;

// The static lights controller as the document code reaches it.
class StaticLightsDocumentPart : public DocumentStaticLights
{
public:
    explicit StaticLightsDocumentPart(ZTStaticLights& lights) : mLights(lights) {}

    void SetDefaultColorGlobalAmbient() override;
    void SetDefaultLights(const Dict& preferences) override;
    void SetStaticLights(const ValueArray& lights, const Dict& preferences) override;
    void SetColorGlobalAmbient(const QString& colorString) override;
    QString GetColorGlobalAmbient() const override;
    ValueArray GetStaticLights() const override;

private:
    // Not owned: the controller must outlive this object.
    ZTStaticLights& mLights;
};
