#pragma once

#include "Vocabulary.h"

// The command set the test program was linked with. Each test is compiled
// once and linked once per set, so the set is read from the vocabulary at
// run time rather than chosen by the preprocessor.
inline const bool kEnglishSet = CMD_SET_NAME[0] == 'E';
// "en" or "cn", as in the tool's name (kxgsm-en) and the test data's.
inline const char* const kSet = kEnglishSet ? "en" : "cn";
