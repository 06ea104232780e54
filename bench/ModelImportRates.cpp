// Import rates of the model readers in MB/s, beside assimp's raw import (`assimp info -r`, no
// post-processing; Debian's assimp-utils, when installed) of the same files in the same run: a dense OBJ grid
// of at least 50 MB and a 3DS file of many full meshes, both written here. Both sides read the same warm file
// (ours: the file's bytes, then reader, normalisation and normals; assimp: its whole command), taking turns
// three times; each rate is the best of its three.
// Usage: ModelImportRates [folder for the files, default a temporary one]
#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/ObjParser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>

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

// Seconds of one run, or -1 when it failed.
double secondsOf(const std::function<bool()>& run)
{
    QElapsedTimer timer;
    timer.start();
    return run() ? timer.nsecsElapsed() / 1e9 : -1;
}

double assimpSeconds(const QString& assimp, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(assimp, {"info", path, "-r", "-s"});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e9;
}

void report(const char* what, const QByteArray& bytes, double ours, double theirs)
{
    const double megabytes = bytes.size() / 1e6;
    std::printf("%-4s %8.1f MB   ours %8.1f MB/s", what, megabytes, megabytes / ours);
    if (theirs > 0)
        std::printf("   assimp raw %8.1f MB/s   ratio %.2f\n", megabytes / theirs, theirs / ours);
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
    const auto readFile = [&folder](const QString& name) {
        QFile file(folder + "/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto asSpan = [](const QByteArray& bytes) {
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    };
    const auto oursObj = [&] { return ObjParser::parse(asSpan(readFile("grid.obj")), nullptr).has_value(); };
    const auto ours3ds = [&] {
        return Model3DSImport::fromBytes(asSpan(readFile("meshes.3ds")), nullptr).has_value();
    };
    double objOurs = 1e30, tdsOurs = 1e30, objTheirs = 1e30, tdsTheirs = 1e30;
    for (int round = 0; round < 3; ++round) {
        objOurs = std::min(objOurs, secondsOf(oursObj));
        if (!assimp.isEmpty())
            objTheirs = std::min(objTheirs, assimpSeconds(assimp, folder + "/grid.obj"));
        tdsOurs = std::min(tdsOurs, secondsOf(ours3ds));
        if (!assimp.isEmpty())
            tdsTheirs = std::min(tdsTheirs, assimpSeconds(assimp, folder + "/meshes.3ds"));
    }
    failures += objOurs < 0 || tdsOurs < 0;
    report("OBJ", obj, objOurs, assimp.isEmpty() ? -1 : objTheirs);
    report("3DS", tds, tdsOurs, assimp.isEmpty() ? -1 : tdsTheirs);
    return failures;
}
