#include "setup/wizard_user.h"

void InstallAnswersFromEnvironment() {}
