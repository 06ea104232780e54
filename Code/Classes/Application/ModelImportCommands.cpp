/*
 * Reads a model file chosen by the user, checks it by parsing, and inserts it as a timeline item.
 * Both formats take the same path: readModelFile, a parser, insertModel, and then notifyPartial if
 * the parser had to leave something out. A failure before the insertion goes through refuse and
 * returns nullptr, so the document is touched only once the parser has accepted the bytes.
 */
#include "Application/ModelImportCommands.h"

#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ObjParser.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

// The context is fixed, so the texts of the free functions and of the class are looked up in one
// place. A count of -1 means the text has no plural; %n is filled in only for a count of 0 or
// more.
QString modelImportCommandsText(const char* text, const char* disambiguation = nullptr, int count = -1)
{
    return QCoreApplication::translate("ModelImportCommands", text, disambiguation, count);
}

// The span borrows the bytes without copying them, so the array must outlive it and stay unchanged
// while a parser reads it.
std::span<const uint8_t> spanOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
}

// Whether every byte is 7-bit text, as older documents kept OBJ files.
bool isAsciiText(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

ModelImportCommands::ModelImportCommands(ZTSprites& tree) : mTree(tree) {}

ZTTreeNode* ModelImportCommands::AskImportOBJFile()
{
    const QString path =
        AlertService::instance().runOpenPanel(modelImportCommandsText("Import OBJ model file"), {"obj"}, QString());
    // An empty path means no file was chosen, which ends the command without an alert.
    return path.isEmpty() ? nullptr : ImportObjFile(path);
}

ZTTreeNode* ModelImportCommands::AskImport3DSFile()
{
    const QString path =
        AlertService::instance().runOpenPanel(modelImportCommandsText("Import 3DS model file"), {"3ds"}, QString());
    return path.isEmpty() ? nullptr : Import3DSFile(path);
}

ZTTreeNode* ModelImportCommands::ImportObjFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readModelFile(path);
    if (!bytes)
        return nullptr;
    std::string error;
    const std::optional<ObjParser::Result> model = ObjParser::parse(spanOf(*bytes), &error);
    if (!model) {
        refuse(path, QString::fromStdString(error));
        return nullptr;
    }
    // The item keeps the raw bytes of the file, not the parsed result, which serves here only as a
    // check and for its count of skipped statements. A file of pure 7-bit text is stored a second
    // time as a string; one byte of 0x80 or more, such as an accented letter in a comment, leaves
    // that key out.
    Dict modelKeys{{"objData", Value(*bytes)}};
    if (isAsciiText(*bytes))
        modelKeys.set("g3DString", QString::fromLatin1(*bytes));
    ZTTreeNode* node = insertModel(kCastKindOBJModel, path, modelKeys);
    // The notice follows the insertion, because it says the file was imported. The count is a
    // size_t and the translation takes an int, so it is capped at INT_MAX, where a plain cast
    // could turn negative.
    if (node && model->skippedStatements > 0)
        notifyPartial(path, modelImportCommandsText("%n statement(s) of the file could not be used as written: faces naming "
                               "vertices the file lacks were left out, and vertex numbers that are missing "
                               "or do not read, as in a file that was not copied whole, were taken as 0.",
                               nullptr, int(std::min<size_t>(model->skippedStatements, INT_MAX))));
    return node;
}

ZTTreeNode* ModelImportCommands::Import3DSFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readModelFile(path);
    if (!bytes)
        return nullptr;
    std::string error;
    const std::optional<Model3DSImport::Model> model = Model3DSImport::fromBytes(spanOf(*bytes), &error);
    if (!model) {
        refuse(path, QString::fromStdString(error));
        return nullptr;
    }
    // Unlike the OBJ import, this stores keys built from the parsed model, and the bytes of the
    // file are dropped.
    ZTTreeNode* node = insertModel(kCastKind3DSModel, path, Model3DSImport::modelKeysOf(*model));
    if (node && model->droppedTriangles > 0)
        notifyPartial(path, modelImportCommandsText("%n triangle(s) named vertices the model lacks and were left out.", nullptr,
                               int(std::min<size_t>(model->droppedTriangles, INT_MAX))));
    return node;
}

ZTTreeNode* ModelImportCommands::insertModel(int kind, const QString& path, const Dict& modelKeys)
{
    // Starts from the defaults of the kind, placed at the current playback time, and then lays the
    // model's keys over them.
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, gPlayBackTime,
                                                  TimelineHooks::current().defaultSpriteDuration());
    // Only the last suffix is cut off: "car.v2.obj" gives the name "car.v2".
    item.set("name", QFileInfo(path).completeBaseName());
    // This is a reference into item, so the keys set below land in the item itself and have to be
    // there before it is handed to the tree.
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    for (const auto& [key, value] : modelKeys)
        castDict.set(key, value);
    // The object reads the same checked geometry again, so it cannot come out empty.
    return mTree.AddNewDataToSelection(item);
}

std::optional<QByteArray> ModelImportCommands::readModelFile(const QString& path) const
{
    QString error;
    std::unique_ptr<QFile> file = RegularFile::openForReading(path, &error);
    if (!file) {
        refuse(path, error);
        return std::nullopt;
    }
    // The size is checked before the read, so an oversized file costs no memory. The shift by 20
    // turns the limit of 536870912 bytes into the 512 shown to the user.
    if (file->size() > kMaxModelFileBytes) {
        refuse(path,
               modelImportCommandsText("The file is larger than the %1 MB a model file may have.").arg(kMaxModelFileBytes >> 20));
        return std::nullopt;
    }
    // Asks for one byte more than the limit, so a file that grew after the size check shows up as
    // too long instead of being cut off silently. A failed read can still hand back some bytes,
    // hence the look at error() as well.
    QByteArray bytes = file->read(kMaxModelFileBytes + 1);
    if (bytes.size() > kMaxModelFileBytes || file->error() != QFileDevice::NoError) {
        refuse(path, file->errorString());
        return std::nullopt;
    }
    return bytes;
}

void ModelImportCommands::notifyPartial(const QString& path, const QString& leftOut) const
{
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" is not replaced again.
    Log::write(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), leftOut));
    AlertService::instance().runAlert(
        modelImportCommandsText("The model file \u201c%1\u201d was imported in part.").arg(QFileInfo(path).fileName()), leftOut,
        {modelImportCommandsText("OK")});
}

void ModelImportCommands::refuse(const QString& path, const QString& reason) const
{
    AlertService::instance().runAlert(
        modelImportCommandsText("The model file \u201c%1\u201d cannot be imported.").arg(QFileInfo(path).fileName()), reason,
        {modelImportCommandsText("OK")});
}
