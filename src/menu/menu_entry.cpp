#include "menu/menu_entry.h"

namespace menu {

ZkvOptionTBL::ZkvOptionTBL(uint16_t type, std::string_view keyChars, std::string_view options,
                           std::string_view extension, std::string_view dosField, std::string_view title)
    : type(type), keyChars(keyChars), options(options), extension(extension), dosField(dosField), title(title) {}

void setSections(ZkvOptionTBL& entry, std::string_view linkExtension, const TextRange& config,
                 const TextRange& autoexec) {
  entry.linkExtension = linkExtension;
  entry.config = config;
  entry.autoexec = autoexec;
}

}  // namespace menu
