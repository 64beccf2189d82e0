// Looking fields up in the one table.
#include "release/ReleaseFields.h"

#include <stdexcept>

namespace varnock {

const ReleaseField* FieldByPlaceholder(char placeholder) {
  if (placeholder == 0) return nullptr;
  for (const ReleaseField& field : kReleaseFields)
    if (field.placeholder == placeholder) return &field;
  return nullptr;
}

const ReleaseField& FieldNamed(std::string_view name) {
  for (const ReleaseField& field : kReleaseFields)
    if (name == field.name) return field;
  throw std::logic_error("no field named " + std::string(name));
}

}  // namespace varnock
