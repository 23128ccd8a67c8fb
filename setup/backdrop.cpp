#include "setup/backdrop.h"

void OpenBackdrop() {}
void ShowBackdrop(bool) {}
bool PumpBackdropMessages() { return true; }
