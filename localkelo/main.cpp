#include "localkelo/LocalKelo.h"

int main() { return localkelo::serversRunning(); }
