#include "civiltime/canada2.h"
