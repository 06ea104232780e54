/*
 * Reads an OBJ file into one triangle mesh with normals and texture coordinates. The bytes are
 * first brought to plain lines, then each line adds to the position, normal or triangle table, and
 * finish() checks the tables and builds the mesh from them. Damaged statements are counted and
 * reading goes on; exceeding a limit, or ending without anything to draw, refuses the file with a
 * reason. The steps in finish() depend on their order, because the tables are measured, scaled and
 * then moved away.
 */
#include "ObjectKinds/ObjParser.h"

#include "ObjectKinds/MeshBox.h"
#include "ObjectKinds/MeshNormals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The text with the file's line conventions brought to one: tabs become spaces, every line ends in LF, and
// a backslash joins its line to the next.
std::string preparedText(std::span<const uint8_t> bytes)
{
    // Each pass of the loop writes one character for one or more bytes read, so the input's size
    // is enough and the text is cut to length at the end.
    std::string text(bytes.size(), ' ');
    size_t out = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = static_cast<char>(bytes[i]);
        if (c == '\t') {
            c = ' ';
        } else if (c == '\r') {
            c = '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (c == '\\') {
            // A backslash elsewhere in a line becomes a space as well, so it separates tokens.
            // Before a line end it takes the CR, LF or CR LF with it, and the joined lines stay
            // apart by one space.
            c = ' ';
            if (i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\r')) {
                ++i;
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++i;
            }
        }
        text[out++] = c;
    }
    text.resize(out);
    return text;
}

// Splits a line's rest into tokens separated by spaces.
class Tokens
{
public:
    explicit Tokens(std::string_view rest) : mRest(rest) {}

    bool next(std::string_view& token)
    {
        const size_t start = mRest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            return false;
        const size_t end = std::min(mRest.find(' ', start), mRest.size());
        token = mRest.substr(start, end - start);
        // The separator stays at the front of the rest and is skipped by the next call.
        mRest.remove_prefix(end);
        return true;
    }

private:
    std::string_view mRest;
};

// The longest prefix of the token that reads as a decimal number; nothing when none does or it is not finite.
std::optional<float> numberOf(std::string_view token)
{
    // std::from_chars does not accept a leading plus sign.
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // A text such as "1e99" fails as out of range, while "inf" and "nan" do parse and are caught
    // by the finiteness test. "1.5abc" reads as 1.5.
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Good for one run: finish() moves the tables and the result out, so parse() makes a new Parser
// for each file.
class Parser
{
public:
    explicit Parser(std::string* error) : mError(error) {}

    std::optional<ObjParser::Result> run(std::span<const uint8_t> bytes)
    {
        const std::string text = preparedText(bytes);
        std::string_view rest(text);
        while (!rest.empty()) {
            const size_t end = std::min(rest.find('\n'), rest.size());
            if (!readLine(rest.substr(0, end)))
                return std::nullopt;
            // The last line may lack its LF; the minimum then keeps the cut within the text.
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return finish();
    }

private:
    // The false can be returned straight from a line reader and ends the run. The error pointer
    // may be null.
    bool refuse(const char* reason)
    {
        if (mError)
            *mError = reason;
        return false;
    }

    bool readLine(std::string_view line)
    {
        // The space in the prefix tells "v" from "vn" and "vt". Statements not matched here, "vt"
        // among them, are passed over without being counted.
        if (line.starts_with("v "))
            return readTriple(line.substr(2), mPositions,
                              "The file has more vertices than a model may hold.");
        if (line.starts_with("vn "))
            return readTriple(line.substr(3), mNormals, "The file has more normals than a model may hold.");
        if (line.starts_with("f "))
            return readFace(line.substr(2));
        if (line.starts_with("g ")) {
            std::string_view name;
            if (!Tokens(line.substr(2)).next(name))
                ++mResult.skippedStatements;
        }
        return true;
    }

    // Missing numbers, and numbers that do not read or are beyond single precision, read as 0, so that the
    // vertices after a damaged one keep their numbers; the statement counts as damaged.
    bool readTriple(std::string_view rest, std::vector<float>& table, const char* tooMany)
    {
        if (table.size() / 3 >= ObjParser::kMaxVertices)
            return refuse(tooMany);
        Tokens tokens(rest);
        std::string_view token;
        int read = 0;
        bool damaged = false;
        for (; read < 3 && tokens.next(token); ++read) {
            const std::optional<float> number = numberOf(token);
            damaged = damaged || !number;
            table.push_back(number.value_or(0.0f));
        }
        for (int missing = read; missing < 3; ++missing)
            table.push_back(0.0f);
        if (read < 3 || damaged)
            ++mResult.skippedStatements;
        return true;
    }

    // The vertex index (from 0) of a face item, or -1 when it names no vertex read so far or later.
    int64_t vertexOfItem(std::string_view item) const
    {
        // Parsing stops at the first slash, so "7/2/3" gives 7 and index 6; the texture and normal
        // numbers are not used.
        int64_t value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        if (error != std::errc() || value == 0)
            return -1;
        // Negative numbers count back from the vertices read so far: after four vertices, -1 is
        // index 3 and -5 falls below 0 and is rejected. The upper limit is tested before readFace
        // narrows the index to 32 bits.
        const int64_t index = value > 0 ? value - 1 : int64_t(mPositions.size() / 3) + value;
        return index >= 0 && index < int64_t(ObjParser::kMaxVertices) ? index : -1;
    }

    bool readFace(std::string_view rest)
    {
        mItems.clear();
        Tokens tokens(rest);
        std::string_view item;
        while (tokens.next(item)) {
            const int64_t vertex = vertexOfItem(item);
            // One bad item discards the whole face, before anything has been added to the
            // triangles.
            if (vertex < 0) {
                ++mResult.skippedStatements;
                return true;
            }
            mItems.push_back(static_cast<uint32_t>(vertex));
        }
        if (mItems.size() < 3) {
            ++mResult.skippedStatements;
            return true;
        }
        // A face of n corners makes n - 2 triangles. Testing the sum beforehand keeps a single
        // long face from passing the limit.
        if (mTriangles.size() / 3 + mItems.size() - 2 > ObjParser::kMaxTriangles)
            return refuse("The file has more faces than a model may hold.");
        mTriangles.insert(mTriangles.end(), {mItems[0], mItems[1], mItems[2]});
        // A fan around the first corner that keeps the winding: corners 0 to 4 give (0, 1, 2), (3,
        // 0, 2) and (4, 0, 3).
        for (size_t j = 3; j < mItems.size(); ++j)
            mTriangles.insert(mTriangles.end(), {mItems[j], mItems[0], mItems[j - 1]});
        return true;
    }

    // Faces may name vertices that come after them, so they are checked once every vertex is known.
    void dropFacesOutsideVertices()
    {
        const size_t vertices = mPositions.size() / 3;
        const auto outside = [vertices](uint32_t index) { return index >= vertices; };
        if (std::none_of(mTriangles.begin(), mTriangles.end(), outside))
            return;
        size_t kept = 0;
        for (size_t t = 0; t < mTriangles.size(); t += 3) {
            if (outside(mTriangles[t]) || outside(mTriangles[t + 1]) || outside(mTriangles[t + 2])) {
                // Counted per triangle, so a face with four corners can add two.
                ++mResult.skippedStatements;
                continue;
            }
            // The write position is never ahead of the read position, so no unread triangle is
            // overwritten.
            std::copy_n(&mTriangles[t], 3, &mTriangles[kept]);
            kept += 3;
        }
        mTriangles.resize(kept);
    }

    std::optional<ObjParser::Result> finish()
    {
        const size_t vertices = mPositions.size() / 3;
        mResult.vertexStatements = vertices;
        if (vertices < 3) {
            refuse("The file has fewer than three vertices.");
            return std::nullopt;
        }
        dropFacesOutsideVertices();
        // Tested after the drop, so a file whose faces all name missing vertices is refused too.
        if (mTriangles.empty()) {
            refuse("The file has no face that can be drawn.");
            return std::nullopt;
        }
        MeshBox box;
        box.include(mPositions);
        // Taken before normalise changes the positions, since these are the extents in file units.
        mResult.halfExtents = box.halfExtents();
        const auto& half = mResult.halfExtents;
        // A flat model passes: one axis with an extent is enough.
        if (half[0] <= 0.0f && half[1] <= 0.0f && half[2] <= 0.0f) {
            refuse("All the vertices of the file lie on one point.");
            return std::nullopt;
        }
        box.normalise(mPositions);
        FaceMesh& mesh = mResult.mesh;
        // Given normals are matched to vertices by their order, so they are used just when there
        // is one for each vertex; otherwise they are computed from the scaled positions.
        mResult.givenNormals = mNormals.size() == mPositions.size();
        mesh.normals =
            mResult.givenNormals ? std::move(mNormals) : MeshNormals::compute(mPositions, mTriangles);
        mesh.texCoords.resize(vertices * 2);
        for (size_t v = 0; v < vertices; ++v) {
            // Maps x and y from -1..1 to 0..1, so -1 gives 0 and 0.5 gives 0.75. Depth plays no
            // part: vertices that differ in z alone share a texture point.
            mesh.texCoords[v * 2] = mPositions[v * 3] * 0.5f + 0.5f;
            mesh.texCoords[v * 2 + 1] = mPositions[v * 3 + 1] * 0.5f + 0.5f;
        }
        mesh.positions = std::move(mPositions);
        mResult.triangles = mTriangles.size() / 3;
        // One run covers the whole index list; its length has to be read before the list is moved.
        mesh.runs = {
            {MeshPrimitive::Triangles, MeshWinding::Front, 0, static_cast<uint32_t>(mTriangles.size())}};
        mesh.indexes = std::move(mTriangles);
        return std::move(mResult);
    }

    std::string* mError;
    std::vector<float> mPositions;
    std::vector<float> mNormals;
    std::vector<uint32_t> mTriangles;
    std::vector<uint32_t> mItems;
    ObjParser::Result mResult;
};

} // namespace

std::optional<ObjParser::Result> ObjParser::parse(std::span<const uint8_t> bytes, std::string* error)
{
    return Parser(error).run(bytes);
}
