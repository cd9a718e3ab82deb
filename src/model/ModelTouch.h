#pragma once

class CKxProject;

// Every edit of a card, zone or message ends here, so the project it belongs
// to (when it belongs to one) learns that it changed without each editor
// having to say so. A record outside any project (a copy being made, a card
// taken out for undo) changes nothing but itself.
void KxModelTouched(CKxProject* pProject);

// Sets a field and reports the edit, only when the value really changes: a
// panel that writes back what it shows must not mark the project changed.
template <typename T, typename V> void KxAssign(T& field, const V& value, CKxProject* pProject)
{
    if (field == value)
        return;
    field = value;
    KxModelTouched(pProject);
}
