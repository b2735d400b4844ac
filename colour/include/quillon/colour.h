/* Placeholder until the colour models land. */
#ifndef QUILLON_COLOUR_H
#define QUILLON_COLOUR_H
#endif
