// Placeholder until the text forms land.
#include <quillon/se_text.h>
