// Looking fields up in the one table, and the shape of one-line values.
#include "release/ReleaseFields.h"

#include <stdexcept>

#include "platform/Text.h"

namespace varnock {

const ReleaseField* FieldByPlaceholder(char placeholder) {
  // Placeholder 0 marks the file-naming fields, so without this check a 0 would return the suffix
  // field, the first that carries it.
  if (placeholder == 0) return nullptr;
  for (const ReleaseField& field : kReleaseFields)
    if (field.placeholder == placeholder) return &field;
  return nullptr;
}

const ReleaseField& FieldNamed(std::string_view name) {
  // Scans the table in order; an unknown name throws instead of returning null.
  for (const ReleaseField& field : kReleaseFields)
    if (name == field.name) return field;
  throw std::logic_error("no field named " + std::string(name));
}

std::string OneLineValue(std::string_view text) { return ReplaceLineEnds(text, " "); }

TReleaseInfo WithOneLineValues(TReleaseInfo record) {
  // Only Line fields are flattened; memos keep their breaks and the date has no text member.
  for (const ReleaseField& field : kReleaseFields)
    if (field.kind == FieldKind::Line) record.*field.text = OneLineValue(record.*field.text);
  return record;
}

}  // namespace varnock
