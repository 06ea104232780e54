#include "ObjectKinds/TorusMeshBuilder.h"

#include "ObjectKinds/MeshWriter.h"

#include <algorithm>
#include <cmath>

FaceMesh TorusMeshBuilder::buildFace(int face, const PrimitiveInputs& inputs) const
{
    return face == External ? buildSurface(inputs) : FaceMesh{};
}

// Below 0 the tube would be turned inside out around a centre line beyond the outer edge; above 200 its
// centre line would cross the axis.
float TorusMeshBuilder::tubeRadiusOf(const PrimitiveInputs& inputs)
{
    const float t = inputs.parameters[2] / 200.0f;
    return t > 0.0f ? std::min(t, 1.0f) : 0.0f;
}

int TorusMeshBuilder::ringCount(int slices)
{
    const int rings = slices / 2;
    return rings <= 5 ? 6 : rings;
}

// One strip through all columns: the step from the last ring of a column to the first of the next
// adds a thin quad on the outer edge, which is part of the shape as it has always been drawn.
FaceMesh TorusMeshBuilder::buildSurface(const PrimitiveInputs& inputs)
{
    const unsigned projection = inputs.projection(External);
    const float t = tubeRadiusOf(inputs);
    const int columns = slicesToBuild(inputs.slices);
    const int rings = ringCount(columns);
    const WedgeSteps wedge = wedgeSteps(inputs.parameters[0], inputs.parameters[1], columns);
    const float dA = wedge.step;
    const float db = kTwoPi / static_cast<float>(rings);
    const float start = wedge.start;
    FaceMesh mesh;
    MeshWriter w(mesh);
    w.begin(MeshPrimitive::QuadStrip);
    for (int i = 0; i < columns; ++i) {
        const float angle[2] = {static_cast<float>(i) * dA + start, static_cast<float>(i) * dA + start + dA};
        for (int j = 0; j <= rings; ++j) {
            const float b = static_cast<float>(j) * db + kHalfPi;
            const float rho = t * std::sin(b) + (1.0f - t);
            const float v = (b - kHalfPi) / (2.0f * kPi);
            float normals[2][3];
            for (int n = 0; n < 2; ++n) {
                normals[n][0] = std::cos(angle[n]) * std::sin(b);
                normals[n][1] = std::sin(angle[n]) * std::sin(b);
                normals[n][2] = -std::cos(b);
            }
            if (!inputs.smoothSurface) {
                float sum[3] = {normals[0][0] + normals[1][0], normals[0][1] + normals[1][1],
                                normals[0][2] + normals[1][2]};
                const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
                for (float& component : sum)
                    component = length != 0.0f ? component / length : 0.0f;
                for (auto& normal : normals)
                    for (int a = 0; a < 3; ++a)
                        normal[a] = sum[a];
            }
            for (int n = 0; n < 2; ++n) {
                const float x = rho * std::cos(angle[n]), y = rho * std::sin(angle[n]);
                switch (projection) {
                case 1:
                    w.texCoord(std::cos(b) * 0.5f + 0.5f, y * 0.5f + 0.5f);
                    break;
                case 2:
                    w.texCoord(x * 0.5f + 0.5f, std::cos(b) * 0.5f + 0.5f);
                    break;
                case 3:
                    w.texCoord(x * 0.5f + 0.5f, y * 0.5f + 0.5f);
                    break;
                default:
                    w.texCoord(angle[n] / kTwoPi - 0.25f, v);
                }
                w.normal(normals[n]);
                w.vertex(x, y, -t * std::cos(b));
            }
        }
    }
    w.end();
    return mesh;
}
