// Text fields of the model hold bytes in the Windows Western code page
// (cp1252). These convert at the edges, where the UI needs Unicode.
#pragma once

#include <cstddef>
#include <string>

// Decodes a NUL-terminated cp1252 buffer of at most `capacity` bytes into
// UTF-8. Undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string Cp1252ToUtf8(const char* bytes, size_t capacity);

// Encodes UTF-8 into a cp1252 buffer of `capacity` bytes, always
// NUL-terminated, cut at capacity - 1 bytes. Characters that cp1252 cannot
// hold become '?'.
void Utf8ToCp1252(const std::string& utf8, char* out, size_t capacity);
