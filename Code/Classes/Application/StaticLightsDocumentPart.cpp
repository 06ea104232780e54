/*
 * Forwards each call of the document's static lights interface unchanged to the one ZTStaticLights
 * object, keeping no state or copy of its own. Defaults, parsing and stored values are therefore
 * the controller's concern, and changes to them belong there.
 */
#include "Application/StaticLightsDocumentPart.h"

#include "Objects/ZTStaticLights.h"

void StaticLightsDocumentPart::SetDefaultColorGlobalAmbient()
{
    mLights.SetDefaultColorGlobalAmbient();
}

void StaticLightsDocumentPart::SetDefaultLights(const Dict& preferences)
{
    mLights.SetDefaultLights(preferences);
}

void StaticLightsDocumentPart::SetStaticLights(const ValueArray& lights, const Dict& preferences)
{
    mLights.SetStaticLights(lights, preferences);
}

void StaticLightsDocumentPart::SetColorGlobalAmbient(const QString& colorString)
{
    mLights.SetColorGlobalAmbient(colorString);
}

QString StaticLightsDocumentPart::GetColorGlobalAmbient() const
{
    return mLights.GetColorGlobalAmbient();
}

ValueArray StaticLightsDocumentPart::GetStaticLights() const
{
    return mLights.GetStaticLights();
}
