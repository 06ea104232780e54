/*
 * Runs sample OBJ and 3DS files through the two importers and compares the number of triangles
 * each yields with a table of expected totals. The extension of a row picks the importer: OBJ
 * results carry a total of their own, while 3DS totals are summed over the surfaces of the model.
 */
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/ObjParser.h"
#include "TestDataPaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Triangle totals from tests/fixtures/models/count_triangles.py, an independent count (the 3DS ones also
// equal assimp's face counts for the same files).
const struct
{
    const char* file;
    size_t triangles;
} kSamples[] = {
    {"OBJ/box.obj", 12},
    {"OBJ/box_mat_with_spaces.obj", 12},
    {"OBJ/box_without_lineending.obj", 12},
    {"OBJ/concave_polygon.obj", 64},
    {"OBJ/cube_usemtl.obj", 12},
    {"OBJ/cube_with_vertexcolors.obj", 12},
    {"OBJ/mtl_different_folder.obj", 12},
    {"OBJ/number_formats.obj", 1},
    {"OBJ/space_in_material_name.obj", 64},
    {"3DS/CameraRollAnim.3ds", 12},
    {"3DS/RotatingCube.3DS", 12},
    {"3DS/TargetCameraAnim.3ds", 12},
    {"3DS/cube_with_diffuse_texture.3DS", 12},
    {"3DS/cubes_with_alpha.3DS", 60},
    {"3DS/fels.3ds", 768},
    {"3DS/test1.3ds", 108},
};

TEST(ModelSampleFiles, PublicModelsImportWithTheIndependentlyCountedTriangles)
{
    const QDir folder(QStringLiteral(ORVANTI_TESTDATA_DIR "/models-assimp"));
    // Only a missing folder skips the test. Once the folder exists, a listed file that can't be
    // opened fails it and ends the loop, so later rows go unchecked.
    if (!folder.exists())
        GTEST_SKIP() << "no sample models at " << folder.path().toStdString();
    for (const auto& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        QFile file(folder.filePath(sample.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The span only views the buffer, so bytes has to outlive both parse calls.
        const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                            size_t(bytes.size()));
        std::string error;
        size_t triangles = 0;
        // The comparison is case-sensitive: .3ds and .3DS both take the else branch, but so would
        // a row ending in .OBJ.
        if (QString(sample.file).endsWith(".obj")) {
            const std::optional<ObjParser::Result> result = ObjParser::parse(span, &error);
            ASSERT_TRUE(result) << error;
            triangles = result->triangles;
        } else {
            const std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes(span, &error);
            ASSERT_TRUE(model) << error;
            for (const OV3DSSurface& surface : model->surfaces)
                triangles += surface.triangleCount();
        }
        EXPECT_EQ(triangles, sample.triangles);
    }
}

} // namespace
