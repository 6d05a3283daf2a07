NAME	Test,problem  1 * cutROWS
 l lim1 n z
COLUMNS
 x1 lim1 .5
 x1 z -.0
 x2 lim1 -1
 x2 z 1.
RHS
 rhs1 lim1 -0.00


