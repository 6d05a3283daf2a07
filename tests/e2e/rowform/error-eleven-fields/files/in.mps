NAME X
ROWS
 L R1
 A B C D E F G H I J K * eleven
