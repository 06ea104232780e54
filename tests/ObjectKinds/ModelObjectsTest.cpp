#include "Model3DSBytes.h"
#include "SceneObjectFakes.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/ModelObjectSize.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ZTGL3DS.h"
#include "ObjectKinds/ZTGLObj.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/SceneObjectRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace Model3DSBytes;

// The item of an imported model: the kind's new item with the model's own CastDict keys.
Dict modelItem(int kind, const Dict& modelKeys)
{
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, 0, 100);
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    for (const auto& [key, value] : modelKeys)
        castDict.set(key, value);
    return item;
}

Dict modelKeysOfFile(const Bytes& bytes)
{
    std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes(bytes, nullptr);
    return model ? Model3DSImport::modelKeysOf(*model) : Dict();
}

// Four surfaces named S0 .. S3, each with its own colour.
std::unique_ptr<ZTGL3DS> fourSurfaceModel()
{
    Dict castDict = NewObjectDefaults::CastDictOfKind(kCastKind3DSModel);
    for (const auto& [key, value] : modelKeysOfFile(
             file({twoTriangles("S0"), twoTriangles("S1"), twoTriangles("S2"), twoTriangles("S3")})))
        castDict.set(key, value);
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, castDict);
    auto* model = dynamic_cast<ZTGL3DS*>(object.get());
    if (!model)
        return nullptr;
    object.release();
    for (int face = 0; face < 4; ++face)
        model->SetColorToFace(RGBAColor{face / 4.0f, 0.5f, 0.5f, 1.0f}, face);
    return std::unique_ptr<ZTGL3DS>(model);
}

QStringList namesIn(const Dict& castDict)
{
    QStringList names;
    for (const Value& surface : castDict.getArray("mSurfacesArray"))
        names.append(surface.dict().getString("name"));
    return names;
}

class ModelObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatableParameterTable::MakeDefaulParameterList();
        gPlayBackTime = 0;
    }
    FakeMediaCache cache;
    FakeServices services;
};

TEST_F(ModelObjects, ANew3DSImportTakesItsFileExtentsAsSizeAndReopensFromTheDocumentAlone)
{
    // File extents 40 (x), 20 (y), 100 (z): the sprite gets x, the file's z, the file's y.
    const Bytes bytes =
        file({meshObject("A", {vertexList({{0, 0, 0}, {40, 0, 0}, {0, 20, 100}}), faceList({{0, 1, 2}})})});
    std::unique_ptr<ZTTreeNode> node =
        ZTTreeNode::TreeFromDictionary(modelItem(kCastKind3DSModel, modelKeysOfFile(bytes)));
    ASSERT_TRUE(node && node->sprite());
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(6), 40.0f);
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(7), 100.0f);
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(8), 20.0f);
    auto* model = dynamic_cast<ZTGL3DS*>(node->sprite()->castObject());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->totSurfaces(), 1);
    EXPECT_EQ(model->GetSurfaceName(0), "A");
    EXPECT_FALSE(model->CanMapFace(-1));
    EXPECT_FALSE(model->CanMapFace(1));
    // The stored item is the whole model: a copy made from it has the same geometry and is not resized.
    const Dict stored = node->GetDict();
    std::unique_ptr<ZTTreeNode> reopened = ZTTreeNode::TreeFromDictionary(stored);
    ASSERT_TRUE(reopened && reopened->sprite());
    auto* again = dynamic_cast<ZTGL3DS*>(reopened->sprite()->castObject());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->surfaces()[0].vertex, model->surfaces()[0].vertex);
    EXPECT_EQ(again->surfaces()[0].normal, model->surfaces()[0].normal);
    EXPECT_EQ(reopened->GetDict(), stored);
}

TEST_F(ModelObjects, ANew3DSImportOfASmallOrHugeModelGetsAWorkableFiniteSize)
{
    const struct
    {
        const char* what;
        Bytes bytes;
        std::array<float, 3> sizes;
    } cases[] = {
        // File extents 0.5 (x), 0.2 (y), 3 (z): shorter than a cube, times 10 until it is not.
        {"metres",
         file(
             {meshObject("M", {vertexList({{0, 0, 0}, {0.5f, 0, 0}, {0, 0.2f, 3}}), faceList({{0, 1, 2}})})}),
         {50, 300, 20}},
        // File extents 4, 2 and 10, as a model made in centimetres or inches: times 10, no longer a dot.
        {"a few units",
         file({meshObject("C", {vertexList({{0, 0, 0}, {4, 0, 0}, {0, 2, 10}}), faceList({{0, 1, 2}})})}),
         {40, 100, 20}},
        // File extents 200, 0.5 and 100: a thin part beside large ones keeps the file's units (the rule of
        // OBJ models would take it times 100).
        {"thin and large",
         file({meshObject("T", {vertexList({{0, 0, 0}, {200, 0, 0}, {0, 0.5f, 100}}), faceList({{0, 1, 2}})})}),
         {200, 100, 0.5f}},
        {"huge",
         file({meshObject(
             "H", {vertexList({{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 0.5f, 0.5f}}), faceList({{0, 1, 2}})})}),
         {2 * ModelObjectSize::kMaxHalfSize, 2 * ModelObjectSize::kMaxHalfSize * 1e-12f,
          2 * ModelObjectSize::kMaxHalfSize * 1e-12f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ZTTreeNode> node =
            ZTTreeNode::TreeFromDictionary(modelItem(kCastKind3DSModel, modelKeysOfFile(c.bytes)));
        ASSERT_TRUE(node && node->sprite());
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(6 + axis), c.sizes[size_t(axis)]) << axis;
    }
}

// A surface copied out of a model fills only part of the box; "factorScaleDict" measures it again.
TEST_F(ModelObjects, AStoredModelWithScaleFactorsIsMeasuredAgainSizedAndMoved)
{
    const Bytes bytes =
        file({meshObject("A", {vertexList({{0, 0, 0}, {2, 0, 0}, {0, 2, 2}}), faceList({{0, 1, 2}})}),
              meshObject("B", {vertexList({{2, 0, 0}, {4, 0, 0}, {4, 2, 2}}), faceList({{0, 1, 2}})})});
    std::unique_ptr<ZTTreeNode> source =
        ZTTreeNode::TreeFromDictionary(modelItem(kCastKind3DSModel, modelKeysOfFile(bytes)));
    ASSERT_TRUE(source && source->sprite());
    auto* sourceModel = dynamic_cast<ZTGL3DS*>(source->sprite()->castObject());
    ASSERT_TRUE(sourceModel);
    Dict item = modelItem(kCastKind3DSModel, sourceModel->CopySurfaces({0}));
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    castDict.set("newObject", Value(false));
    std::unique_ptr<ZTTreeNode> plain = ZTTreeNode::TreeFromDictionary(item);
    castDict.set("factorScaleDict", Dict{{"x", Value(100.0f)}, {"y", Value(1.0f)}, {"z", Value(1.0f)}});
    std::unique_ptr<ZTTreeNode> node = ZTTreeNode::TreeFromDictionary(item);
    ASSERT_TRUE(plain && plain->sprite() && node && node->sprite());
    auto* model = dynamic_cast<ZTGL3DS*>(node->sprite()->castObject());
    ASSERT_TRUE(model);
    // Surface A held x -1..0 of its model: half extent 0.5 about -0.5, now -1..1.
    EXPECT_EQ(model->scaleFactors(), (std::array<float, 3>{0.5f, 1, 1}));
    const std::vector<float>& vertex = model->surfaces()[0].vertex;
    EXPECT_EQ((std::vector<float>{vertex[0], vertex[3], vertex[6]}), (std::vector<float>{-1, 1, -1}));
    ZTSprite* before = plain->sprite();
    ZTSprite* after = node->sprite();
    EXPECT_FLOAT_EQ(after->GetTimeParameter(0), before->GetTimeParameter(0) - 50.0f);
    EXPECT_FLOAT_EQ(after->GetTimeParameter(1), before->GetTimeParameter(1));
    const float sizes[] = {100, 2, 2};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(after->GetTimeParameter(6 + axis), sizes[axis]) << axis;
        EXPECT_FLOAT_EQ(after->GetTimeParameter(9 + axis), -after->GetTimeParameter(axis)) << axis;
    }
}

TEST_F(ModelObjects, CopySurfacesKeepsTheListOrderAndThenEverySurfaceIsWrittenAgain)
{
    std::unique_ptr<ZTGL3DS> model = fourSurfaceModel();
    ASSERT_TRUE(model);
    const Dict copy = model->CopySurfaces({2, 0});
    EXPECT_EQ(namesIn(copy), (QStringList{"S2", "S0"}));
    EXPECT_EQ(copy.getArray("mSurfacesArray")[0].dict().value("gFaceColor"),
              model->GetCastDict().getArray("mSurfacesArray")[2].dict().value("gFaceColor"));
    EXPECT_EQ(namesIn(model->GetCastDict()), (QStringList{"S0", "S1", "S2", "S3"}));
    model->SetSurfacesIndexesToGet(QList<int>{3, 1, 0, 2, 1, 0});
    EXPECT_EQ(namesIn(model->GetCastDict()), (QStringList{"S3", "S1", "S0", "S2"}));
    model->SetSurfacesIndexesToGet(QList<int>{9, -1, 1});
    EXPECT_EQ(namesIn(model->GetCastDict()), (QStringList{"S1"}));
}

TEST_F(ModelObjects, RemovingAndPastingSurfacesKeepsTheirMaterials)
{
    std::unique_ptr<ZTGL3DS> model = fourSurfaceModel();
    ASSERT_TRUE(model);
    const RGBAColor colour0 = model->GetColorFromFace(0);
    const RGBAColor colour2 = model->GetColorFromFace(2);
    const Dict pasted = model->CopySurfaces({1, 3});
    model->RemoveSurfacesWithIndexes({1, 3});
    EXPECT_EQ(model->totSurfaces(), 2);
    EXPECT_EQ(model->surfaceNames(), (QStringList{"S0", "S2"}));
    EXPECT_EQ(model->GetColorFromFace(0), colour0);
    EXPECT_EQ(model->GetColorFromFace(1), colour2);
    const float sizeBefore = model->sizeW2();
    EXPECT_EQ(model->AddSurfaces(pasted), 2);
    EXPECT_EQ(model->totSurfaces(), 4);
    EXPECT_EQ(model->surfaceNames(), (QStringList{"S0", "S2", "S1", "S3"}));
    EXPECT_EQ(model->GetSurfaceName(3), "S3");
    EXPECT_EQ(model->GetColorFromFace(1), colour2);
    EXPECT_FLOAT_EQ(model->GetColorFromFace(3).r, 0.75f);
    EXPECT_EQ(model->sizeW2(), sizeBefore);
    EXPECT_EQ(namesIn(model->GetCastDict()).size(), 4);
    // Removing nothing, or indexes the model does not have, changes nothing.
    model->RemoveSurfacesWithIndexes({});
    model->RemoveSurfacesWithIndexes({7});
    EXPECT_EQ(model->totSurfaces(), 4);
}

TEST_F(ModelObjects, StoredSurfacesAreCheckedOnLoading)
{
    std::unique_ptr<ZTGL3DS> model = fourSurfaceModel();
    ASSERT_TRUE(model);
    Dict castDict = model->GetCastDict();
    ValueArray& surfaces = castDict["mSurfacesArray"].array();
    // Surface 0: a face naming vertex 99 and texture coordinates missing. Surface 1: no vertices at all.
    Dict& first = surfaces[0].dict();
    first["faces"].array().push_back(Dict{{"a", Value(0)}, {"b", Value(99)}, {"c", Value(1)}});
    first.remove("texCoords");
    first["normals"].array().pop_back();
    surfaces[1].dict().set("vertexes", ValueArray{});
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, castDict);
    auto* loaded = dynamic_cast<ZTGL3DS*>(object.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->surfaceNames(), (QStringList{"S0", "S2", "S3"}));
    EXPECT_EQ(loaded->GetColorFromFace(1), model->GetColorFromFace(2));
    const OV3DSSurface& repaired = loaded->surfaces()[0];
    EXPECT_EQ(repaired.triangleCount(), 2u);
    EXPECT_EQ(repaired.mapcoord.size(), repaired.vertexCount() * 2);
    EXPECT_EQ(repaired.normal.size(), repaired.vertexCount() * 3);
    // No usable surface, or no surfaces at all (a path to a file is never followed): nothing is made.
    for (Dict bad : {Dict{{"className", "ZTGL3DS"}, {"mSurfacesArray", ValueArray{Value(Dict{})}}},
                     Dict{{"className", "ZTGL3DS"}, {"the3DSFilePath", "/etc/passwd"}}})
        EXPECT_FALSE(SceneObjectRegistry::CreateCastFromDict(nullptr, bad));
}

// Stored vertices are normalised by the program, but a document or the clipboard may hold any finite number:
// the normals and mapping computed for them must stay finite, or the surface draws black and the next save
// writes NaN.
TEST_F(ModelObjects, StoredSurfacesWithHugeCoordinatesGetFiniteNormalsAndMapping)
{
    const auto point = [](float x, float y, float z) { return Value(Dict{{"x", x}, {"y", y}, {"z", z}}); };
    const Dict surface{{"name", "Huge"},
                       {"vertexes", ValueArray{point(3e38f, 0, 0), point(-3e38f, 0, 0), point(0, 3e38f, 0)}},
                       {"faces", ValueArray{Value(Dict{{"a", Value(0)}, {"b", Value(1)}, {"c", Value(2)}})}}};
    const Dict castDict{{"className", "ZTGL3DS"}, {"mSurfacesArray", ValueArray{Value(surface)}}};
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, castDict);
    auto* loaded = dynamic_cast<ZTGL3DS*>(object.get());
    ASSERT_TRUE(loaded);
    const std::vector<float>& normal = loaded->surfaces()[0].normal;
    ASSERT_EQ(normal.size(), 9u);
    for (size_t v = 0; v < 3; ++v) {
        EXPECT_FLOAT_EQ(normal[v * 3], 0.0f);
        EXPECT_FLOAT_EQ(normal[v * 3 + 1], 0.0f);
        EXPECT_FLOAT_EQ(normal[v * 3 + 2], -1.0f);
    }
    // The planar mapping spans the surface's front view, whose width overflows single precision.
    EXPECT_EQ(loaded->surfaces()[0].mapcoord, (std::vector<float>{1, 0, 0, 0, 0.5f, 1}));
}

// Every surface may be removed from a model while editing; the document then stores none, and opens with the
// model as it was left rather than leaving its sprite out as damaged.
TEST_F(ModelObjects, AModelWhoseSurfacesWereAllRemovedReopensWithNone)
{
    std::unique_ptr<ZTGL3DS> model = fourSurfaceModel();
    ASSERT_TRUE(model);
    model->RemoveSurfacesWithIndexes({0, 1, 2, 3});
    ASSERT_EQ(model->totSurfaces(), 0);
    const Dict stored = model->GetCastDict();
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, stored);
    auto* loaded = dynamic_cast<ZTGL3DS*>(object.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->totSurfaces(), 0);
    EXPECT_EQ(loaded->GetCastDict(), stored);
    const Dict pasted = fourSurfaceModel()->CopySurfaces({1});
    EXPECT_EQ(loaded->AddSurfaces(pasted), 1);
    EXPECT_EQ(loaded->surfaceNames(), (QStringList{"S1"}));
}

TEST_F(ModelObjects, AnOBJModelKeepsItsFileAndIsParsedAgainWhenReopened)
{
    const QByteArray objFile = "v 2 3 -4\nv 3 3 -4\nv 3 4 0\nv 2 4 0\nf 1 2 3 4\n";
    std::unique_ptr<ZTTreeNode> node =
        ZTTreeNode::TreeFromDictionary(modelItem(kCastKindOBJModel, Dict{{"objData", Value(objFile)}}));
    ASSERT_TRUE(node && node->sprite());
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(6), 100.0f);
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(7), 100.0f);
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(8), 400.0f);
    auto* model = dynamic_cast<ZTGLObj*>(node->sprite()->castObject());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->totSurfaces(), 1);
    EXPECT_TRUE(model->CanMapFace(0));
    EXPECT_FALSE(model->CanMapFace(1));
    EXPECT_EQ(model->mesh().indexes.size(), 6u);
    const Dict stored = node->GetDict();
    EXPECT_EQ(stored.getDict("spriteDict").getDict("castDict").getData("objData"), objFile);
    std::unique_ptr<ZTTreeNode> reopened = ZTTreeNode::TreeFromDictionary(stored);
    ASSERT_TRUE(reopened && reopened->sprite());
    auto* again = dynamic_cast<ZTGLObj*>(reopened->sprite()->castObject());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mesh().positions, model->mesh().positions);
    EXPECT_FLOAT_EQ(reopened->sprite()->GetTimeParameter(8), 400.0f);
    // Older documents carry the text only; without any file there is no object, while a file that is no
    // model gives an object without geometry that keeps the file.
    const Dict text{{"className", "ZTGLObj"}, {"g3DString", QString::fromLatin1(objFile)}};
    std::unique_ptr<ZTGLObject> fromText = SceneObjectRegistry::CreateCastFromDict(nullptr, text);
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->GetCastDict().getString("g3DString"), QString::fromLatin1(objFile));
    EXPECT_FALSE(SceneObjectRegistry::CreateCastFromDict(nullptr, {{"className", "ZTGLObj"}}));
    const QByteArray noModel = "v 1 2 3\n";
    std::unique_ptr<ZTGLObject> kept =
        SceneObjectRegistry::CreateCastFromDict(nullptr, {{"className", "ZTGLObj"}, {"objData", Value(noModel)}});
    ASSERT_TRUE(kept);
    EXPECT_TRUE(dynamic_cast<ZTGLObj*>(kept.get())->mesh().indexes.empty());
    EXPECT_EQ(kept->GetCastDict().getData("objData"), noModel);
}

// A model's geometry comes from its file and has no subdivisions to choose: the inspector's slices control
// must stay off for both kinds, while the stored setting is written back as it came.
TEST_F(ModelObjects, ModelsHaveNoSlicesSetting)
{
    const QByteArray objFile = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    std::unique_ptr<ZTGLObject> obj = SceneObjectRegistry::CreateCastFromDict(
        nullptr, {{"className", "ZTGLObj"}, {"objData", Value(objFile)}, {"mSlices", Value(32)}});
    std::unique_ptr<ZTGL3DS> model = fourSurfaceModel();
    ASSERT_TRUE(obj && model);
    for (const ZTGLObject* object : {obj.get(), static_cast<ZTGLObject*>(model.get())})
        EXPECT_EQ(object->GetSlices(), -1);
    EXPECT_EQ(obj->GetCastDict().getInt("mSlices"), 32);
}

} // namespace
