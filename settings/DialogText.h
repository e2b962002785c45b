// Text of the model's fixed cp1252 buffers as the dialogs' Qt strings.
#pragma once

#include <QString>

#include <cstddef>

// A NUL-terminated cp1252 buffer of `capacity` bytes as a QString.
QString TextFromCp1252(const char* bytes, size_t capacity);

// Fills the whole buffer: the text in cp1252 ('?' for characters the code
// page lacks), cut at capacity - 1 bytes, then zeros.
void TextToCp1252(const QString& text, char* bytes, size_t capacity);
