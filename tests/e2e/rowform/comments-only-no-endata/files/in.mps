* a comment

   	
*ROWS
