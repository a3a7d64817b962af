#pragma once
// Windows-1251 on disk, Unicode inside. Every byte decodes to one character
// (the one unassigned byte, 0x98, to U+0098), so a file's character positions
// are its byte positions.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace talven {

QString decode_cp1251(QByteArrayView bytes);
// Writes bytes.size() characters to `out`.
void decode_cp1251_into(QByteArrayView bytes, char16_t* out);
// The character of one byte.
char16_t cp1251_char(unsigned char byte);

// Characters without a Windows-1251 form are written as "?"; `lossy` tells
// the caller that happened so it can say so.
QByteArray encode_cp1251(const QString& text, bool* lossy = nullptr);

// The Windows-1251 code of a character, or -1 when it has none.
int cp1251_code(QChar c);

}  // namespace talven
