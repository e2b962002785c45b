#include "settings/DialogText.h"

#include "model/Cp1252.h"

#include <cstring>

QString TextFromCp1252(const char* bytes, size_t capacity)
{
    return QString::fromStdString(Cp1252ToUtf8(bytes, capacity));
}

void TextToCp1252(const QString& text, char* bytes, size_t capacity)
{
    std::memset(bytes, 0, capacity);
    Utf8ToCp1252(text.toStdString(), bytes, capacity);
}
