#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Checks the structure of a binary property list ("bplist00") before libplist parses it. libplist 2.2
// parses binary lists recursively and builds a separate node for every reference to a shared object,
// so a deeply nested list overflows the stack and a list whose objects reference each other many times
// expands without bound. This walks the object graph without recursion and refuses such input, as well
// as objects that lie outside the file, counts that do not fit, types that have no Value form and
// dictionary keys that libplist would abort on.
class BinaryPropertyListValidator
{
public:
    static bool isBinary(const QByteArray& data);
    // True when the list is safe to hand to libplist; otherwise `error` says why.
    static bool validate(const QByteArray& data, QString* error);

private:
    struct Trailer
    {
        int offsetSize = 0;
        int refSize = 0;
        uint64_t objectCount = 0;
        uint64_t topObject = 0;
        uint64_t offsetTableOffset = 0;
    };
    // The references of a container are read where they stand, in the list, once they are all checked:
    // a copy of them for every container was most of the check's work and of its fresh memory.
    struct Object
    {
        uint64_t refsStart = 0;
        uint64_t refCount = 0; // dictionary keys first, then values, as stored
        uint64_t keyCount = 0;
        uint64_t payloadStart = 0;
        uint64_t payloadBytes = 0;
        bool isContainer = false;
    };

    explicit BinaryPropertyListValidator(const QByteArray& data) : mData(data) {}

    bool readTrailer(QString* error);
    bool readOffsets(QString* error);
    bool readObject(uint64_t index, Object* object, QString* error) const;
    bool readCount(uint64_t* pos, int info, uint64_t* count, QString* error) const;
    bool readRefs(uint64_t pos, uint64_t count, Object* object, QString* error) const;
    uint64_t childAt(const Object& object, uint64_t i) const;
    bool checkKeys(const Object& object, QString* error);
    bool walk(QString* error);
    uint64_t readBigEndian(uint64_t pos, int width) const;
    uint64_t offsetOf(uint64_t index) const;
    uint8_t byteAt(uint64_t pos) const { return static_cast<uint8_t>(mData[static_cast<qsizetype>(pos)]); }

    const QByteArray& mData;
    Trailer mTrailer;
    std::vector<uint8_t> mCheckedKeys;
};
