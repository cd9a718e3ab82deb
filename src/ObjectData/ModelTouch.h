#pragma once

// Every edit of a card, zone or message ends here, so the open project
// (CKxProject) learns that it changed without each editor having to say so.
void KxModelTouched();

// Sets a field and reports the edit, only when the value really changes: a
// panel that writes back what it shows must not mark the project changed.
template <typename T, typename V> void KxAssign(T& field, const V& value)
{
    if (field == value)
        return;
    field = value;
    KxModelTouched();
}
