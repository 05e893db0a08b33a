// Who the application says it is: the name and version shown on screen and used to name its folders.
export const NOM_APPLICATION = 'TALVIK Garolan Pro';
export const VERSION_APPLICATION = '1.0.1';
