// Import rates of the model readers in MB/s, beside `assimp info` (Debian's assimp-utils, when installed) on
// the same files in the same run: a dense OBJ grid of at least 50 MB and a 3DS file of many full meshes, both
// written here. Each reader's rate is the best of three reads of the bytes in memory (reader, normalisation,
// normals); assimp's is its whole command, reading the file.
// Usage: ModelImportRates [folder for the files, default a temporary one]
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/ObjParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// A grid of quads rippling in z, written until the text reaches `minimumBytes`.
QByteArray objGrid(qsizetype minimumBytes)
{
    const int side = 1200;
    QByteArray text;
    text.reserve(minimumBytes + (1 << 20));
    char line[96];
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int length = std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", x * 0.01, y * 0.01,
                                             ((x * 7 + y * 3) % 11) * 0.001);
            text.append(line, length);
        }
    for (int y = 0; y + 1 < side && text.size() < minimumBytes; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x + 1;
            const int length =
                std::snprintf(line, sizeof line, "f %d %d %d %d\n", a, a + 1, a + side + 1, a + side);
            text.append(line, length);
        }
    return text;
}

void put16(QByteArray& out, uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray chunk(uint16_t id, const QByteArray& body)
{
    QByteArray out;
    put16(out, id);
    put32(out, uint32_t(body.size() + 6));
    return out + body;
}

// `meshes` grid meshes of 180 x 180 vertices (64,082 triangles) each, side by side.
QByteArray tdsMeshes(int meshes)
{
    const int side = 180;
    QByteArray editor;
    for (int m = 0; m < meshes; ++m) {
        QByteArray vertices;
        put16(vertices, uint16_t(side * side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (float c : {float(m * side + x), float(y), float((x * y) % 7)}) {
                    uint32_t bits;
                    std::memcpy(&bits, &c, 4);
                    put32(vertices, bits);
                }
        QByteArray faces;
        put16(faces, uint16_t((side - 1) * (side - 1) * 2));
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const uint16_t a = uint16_t(y * side + x);
                for (uint16_t i : {a, uint16_t(a + 1), uint16_t(a + side), uint16_t(0), uint16_t(a + 1),
                                   uint16_t(a + side + 1), uint16_t(a + side), uint16_t(0)})
                    put16(faces, i);
            }
        const QByteArray mesh = chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
        editor += chunk(0x4000, QByteArray("Mesh") + QByteArray::number(m) + QByteArray(1, '\0') + mesh);
    }
    return chunk(0x4D4D, chunk(0x3D3D, editor));
}

double bestSeconds(const std::function<bool()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double assimpSeconds(const QString& assimp, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(assimp, {"info", path});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void report(const char* what, const QByteArray& bytes, double ours, double theirs)
{
    const double megabytes = bytes.size() / 1e6;
    std::printf("%-4s %8.1f MB   ours %8.1f MB/s", what, megabytes, megabytes / ours);
    if (theirs > 0)
        std::printf("   assimp info %8.1f MB/s   ratio %.2f\n", megabytes / theirs, theirs / ours);
    else
        std::printf("   assimp info not available\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    const QString assimp = QStandardPaths::findExecutable("assimp");

    const QByteArray obj = objGrid(50ll * 1024 * 1024);
    const QByteArray tds = tdsMeshes(60);
    int failures = 0;
    for (const auto& [name, bytes] :
         {std::pair{QString("grid.obj"), obj}, std::pair{QString("meshes.3ds"), tds}}) {
        QFile file(folder + "/" + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    const std::span<const uint8_t> objSpan(reinterpret_cast<const uint8_t*>(obj.constData()),
                                           size_t(obj.size()));
    const std::span<const uint8_t> tdsSpan(reinterpret_cast<const uint8_t*>(tds.constData()),
                                           size_t(tds.size()));
    const double objOurs = bestSeconds([&] { return ObjParser::parse(objSpan, nullptr).has_value(); });
    const double tdsOurs =
        bestSeconds([&] { return Model3DSImport::fromBytes(tdsSpan, nullptr).has_value(); });
    failures += objOurs < 0 || tdsOurs < 0;
    report("OBJ", obj, objOurs, assimp.isEmpty() ? -1 : assimpSeconds(assimp, folder + "/grid.obj"));
    report("3DS", tds, tdsOurs, assimp.isEmpty() ? -1 : assimpSeconds(assimp, folder + "/meshes.3ds"));
    return failures;
}
