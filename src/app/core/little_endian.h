#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

#include <cstring>

// Fixed-size numbers in the program's own binary files, least significant byte first.
namespace LittleEndian {

template<typename T>
void append(QByteArray &out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

// The number at `offset`; the caller has checked that its bytes are there.
template<typename T>
T read(const char *bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return qFromLittleEndian(value);
}

template<typename T>
T readAt(QByteArrayView bytes, qsizetype offset)
{
    return read<T>(bytes.data() + offset);
}

} // namespace LittleEndian
