/*
 * Sends a face's material to OpenGL, skipping specular, shininess and emission when they match
 * what the previous face sent. One file-wide record holds those three values. Beginning and ending
 * an object's faces both forget them, so a face is compared only with an earlier one of the same
 * object.
 */
#include "Objects/FaceMaterialState.h"

#include "Objects/FaceRecord.h"
#include "Objects/SameFloatBits.h"

#include <GL/gl.h>

namespace {

struct SentFaceMaterial
{
    // Between the start and the end of one object's faces.
    bool shared = false;
    // A face of that object sent the values below (never outside the sharing).
    bool known = false;
    RGBAColor specular;
    float shininess = 0.0f;
    RGBAColor emission;
};

SentFaceMaterial gSentFaceMaterial;

} // namespace

void FaceMaterialState::apply(const FaceRecord& record)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &record.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &record.diffuse.r);
    SentFaceMaterial& sent = gSentFaceMaterial;
    if (!sent.known || !sameFloatBits(&sent.specular.r, &record.specular.r, 4))
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &record.specular.r);
    if (!sent.known || !sameFloatBits(&sent.shininess, &record.shininess, 1))
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, record.shininess);
    if (!sent.known || !sameFloatBits(&sent.emission.r, &record.glEmission.r, 4))
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &record.glEmission.r);
    // Outside an object's faces shared is false, so known stays false and the next face sends
    // everything.
    sent.known = sent.shared;
    sent.specular = record.specular;
    sent.shininess = record.shininess;
    sent.emission = record.glEmission;
}

void FaceMaterialState::beginObjectFaces()
{
    gSentFaceMaterial.shared = true;
    // Values from before this object may no longer be in force, so its first face sends all.
    gSentFaceMaterial.known = false;
}

void FaceMaterialState::endObjectFaces()
{
    gSentFaceMaterial.shared = false;
    gSentFaceMaterial.known = false;
}
